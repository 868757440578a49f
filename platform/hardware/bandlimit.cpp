#include "platform/hardware/bandlimit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/hardware/clock.h"

namespace pc::sound {

namespace {

constexpr int PHASES = 64;               // sub-sample positions of a step
constexpr double KAISER_BETA = 6.0;      // about 63 dB stop-band attenuation
constexpr double TRANSITION_HZ = 1000;   // width of the band from pass to stop

double bessel_i0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

StepRenderer::StepRenderer(unsigned rate, double cutoff_hz, uint64_t start_dots) : rate_(rate) {
  // Kaiser's estimate of the length for this attenuation and transition band.
  const double attenuation_db = KAISER_BETA / 0.1102 + 8.7;
  const double width = (attenuation_db - 8) * rate / (2.285 * 2 * std::numbers::pi * TRANSITION_HZ);
  taps_ = 2 * static_cast<int>(std::ceil(width / 2));
  kernel_.resize(static_cast<size_t>(PHASES * taps_));
  const double half = taps_ / 2.0, fc = cutoff_hz / rate;
  for (int p = 0; p < PHASES; ++p) {
    double* row = &kernel_[static_cast<size_t>(p * taps_)];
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
  base_ = sample_index(start_dots);
}

int64_t StepRenderer::sample_index(uint64_t t_dots) const {
  return static_cast<int64_t>(t_dots * rate_ / DOT_CLOCK_HZ);
}

void StepRenderer::add_step(uint64_t t_dots, double delta) {
  const uint64_t scaled = t_dots * rate_;
  const int phase = static_cast<int>((scaled % DOT_CLOCK_HZ) * PHASES / DOT_CLOCK_HZ);
  const int64_t first = sample_index(t_dots) - taps_ / 2 + 1;
  const double* row = &kernel_[static_cast<size_t>(phase * taps_)];
  const size_t need = static_cast<size_t>(std::max<int64_t>(first + taps_ - base_, 0));
  if (pending_.size() < need) pending_.resize(need, 0.0);
  for (int j = 0; j < taps_; ++j) {
    // A step older than the finished samples lands on the first open one.
    const int64_t at = std::max(first + j, base_) - base_;
    pending_[static_cast<size_t>(at)] += delta * row[j];
  }
}

void StepRenderer::finish_to(uint64_t t_dots, std::vector<double>& out) {
  const int64_t end = sample_index(t_dots) - taps_ / 2 + 1;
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
