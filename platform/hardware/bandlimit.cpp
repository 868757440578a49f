#include "platform/hardware/bandlimit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/hardware/clock.h"

namespace pc::sound {

namespace {

constexpr int PHASES = 64;              // sub-sample positions of a step
constexpr double KAISER_BETA = 6.0;     // about 63 dB stop-band attenuation
constexpr double TRANSITION_HZ = 1000;  // width of the band from pass to stop
constexpr double MIN_CUTOFF_HZ = 500;
constexpr int KERNELS_PER_OCTAVE = 48;  // cut-offs are rounded to a quarter semitone
constexpr uint64_t SPEED_ONE = 256;     // the speed's fixed-point unit
constexpr int64_t FRACTION_ONE = int64_t{DOT_CLOCK_HZ} * SPEED_ONE;
// Dots times a step overflow 64 bits after days of emulated time: products take 128.
__extension__ using int128 = __int128;

double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

int128 floor_div(int128 a, int128 b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

StepRenderer::StepRenderer(unsigned rate, uint64_t start_dots)
    : rate_(rate), step_(rate * SPEED_ONE) {
  // Kaiser's estimate of the length for this attenuation and transition band.
  const double attenuation_db = KAISER_BETA / 0.1102 + 8.7;
  const double width = (attenuation_db - 8) * rate / (2.285 * 2 * std::numbers::pi * TRANSITION_HZ);
  taps_ = 2 * static_cast<int>(std::ceil(width / 2));
  const uint128 scaled = uint128{start_dots} * rate;
  anchor_dots_ = start_dots;
  anchor_ = {static_cast<int64_t>(scaled / DOT_CLOCK_HZ),
             static_cast<uint64_t>(scaled % DOT_CLOCK_HZ) * SPEED_ONE};
  base_ = anchor_.index;
}

double StepRenderer::max_cutoff() const { return (rate_ - TRANSITION_HZ) / 2; }

const std::vector<double>& StepRenderer::kernel(double cutoff_hz) {
  const double cutoff = std::clamp(cutoff_hz, MIN_CUTOFF_HZ, max_cutoff());
  const int key = static_cast<int>(std::lround(KERNELS_PER_OCTAVE * std::log2(cutoff / 1000)));
  auto [it, added] = kernels_.try_emplace(key);
  if (!added) return it->second;
  std::vector<double>& k = it->second;
  k.resize(static_cast<size_t>(PHASES * taps_));
  const double half = taps_ / 2.0;
  const double fc = std::min(1000 * std::exp2(double(key) / KERNELS_PER_OCTAVE), max_cutoff()) /
                    rate_;
  for (int p = 0; p < PHASES; ++p) {
    double* row = &k[static_cast<size_t>(p * taps_)];
    double sum = 0;
    for (int j = 0; j < taps_; ++j) {
      const double x = j - half + 1 - double(p) / PHASES;
      const double r = x / half;
      const double window = r * r < 1 ? bessel_i0(KAISER_BETA * std::sqrt(1 - r * r)) : 0;
      const double arg = 2 * std::numbers::pi * fc * x;
      row[j] = window * (x == 0 ? 1 : std::sin(arg) / arg);
      sum += row[j];
    }
    for (int j = 0; j < taps_; ++j) row[j] /= sum;
  }
  return k;
}

StepRenderer::Position StepRenderer::position(uint64_t t_dots) const {
  const int128 d = int128{t_dots} - int128{anchor_dots_};  // a step may lie before the anchor
  const int128 sum = int128{anchor_.fraction} + d * int128{step_};
  const int128 whole = floor_div(sum, FRACTION_ONE);
  return {anchor_.index + static_cast<int64_t>(whole),
          static_cast<uint64_t>(sum - whole * FRACTION_ONE)};
}

void StepRenderer::set_speed(uint64_t t_dots, double speed) {
  anchor_ = position(t_dots);
  anchor_dots_ = t_dots;
  step_ = static_cast<uint64_t>(std::llround(rate_ * speed * SPEED_ONE));
}

void StepRenderer::add_step(uint64_t t_dots, double delta, double cutoff_hz) {
  const Position at = position(t_dots);
  const int phase = static_cast<int>(at.fraction * PHASES / FRACTION_ONE);
  const int64_t first = at.index - taps_ / 2 + 1;
  const double* row = &kernel(cutoff_hz)[static_cast<size_t>(phase * taps_)];
  const size_t need = static_cast<size_t>(std::max<int64_t>(first + taps_ - base_, 0));
  if (pending_.size() < need) pending_.resize(need, 0.0);
  for (int j = 0; j < taps_; ++j) {
    // A step older than the finished samples lands on the first open one.
    const int64_t k = std::max(first + j, base_) - base_;
    pending_[static_cast<size_t>(k)] += delta * row[j];
  }
}

void StepRenderer::finish_to(uint64_t t_dots, std::vector<double>& out) {
  // Moving the anchor along keeps the time differences small; the mapping stays the same.
  anchor_ = position(t_dots);
  anchor_dots_ = t_dots;
  const int64_t end = anchor_.index - taps_ / 2 + 1;
  if (end <= base_) return;
  const size_t n = static_cast<size_t>(end - base_);
  if (pending_.size() < n) pending_.resize(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    level_ += pending_[i];
    out.push_back(level_);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
  base_ = end;
}

}  // namespace pc::sound
