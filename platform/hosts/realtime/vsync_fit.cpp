#include "platform/hosts/realtime/vsync_fit.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {

constexpr size_t GUESS_STAMPS = 8;      // numbered by their median interval, before any line
constexpr double AGREE_PERIODS = 0.25;  // first stamps this close to a whole number agree
constexpr size_t MAX_STAMPS = 256;      // a second of a 240 Hz screen
constexpr int64_t WINDOW_NS = 1000000000;
// Kept past the window, so that after a pause in the stamps the line goes on from the last ones.
constexpr size_t MIN_STAMPS = 32;
// A stamp is off the line when it is further from the median residual than this many robust
// standard deviations (1.4826 MADs), and never for less than MIN_LIMIT_NS.
constexpr double LIMIT_SIGMAS = 4.5;
constexpr double MIN_LIMIT_NS = 50000;
// The held late edge comes back this many ns per ns of time, 0.1 ms a second.
constexpr double LATE_EDGE_DECAY = 1e-4;

double median(std::vector<double> v) {
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

}  // namespace

void VsyncFit::add(int64_t stamp_ns) {
  if (window_.empty()) {
    first_.push_back(stamp_ns);
    if (first_.size() < GUESS_STAMPS) return;
    start_numbering();
  } else {
    int64_t number = ready_ ? std::llround(position(stamp_ns)) : window_.back().number + 1;
    window_.push_back({std::max(number, window_.back().number), stamp_ns});
  }
  while (window_.size() > MAX_STAMPS ||
         (window_.size() > MIN_STAMPS && window_.back().ns - window_.front().ns > WINDOW_NS)) {
    window_.pop_front();
  }
  refit();
}

double VsyncFit::position(int64_t t_ns) const {
  return static_cast<double>(origin_number_) +
         (static_cast<double>(t_ns - origin_ns_) - offset_ns_) / period_ns_;
}

// The first stamps are numbered from the one most others agree with, in units of their median
// interval: a late stamp or a missed refresh among them cannot throw the numbers off.
void VsyncFit::start_numbering() {
  std::vector<double> intervals;
  for (size_t i = 1; i < first_.size(); i++) {
    intervals.push_back(static_cast<double>(first_[i] - first_[i - 1]));
  }
  double guess = std::max(1.0, median(intervals));
  auto refreshes = [&](size_t i, size_t from) {
    return static_cast<double>(first_[i] - first_[from]) / guess;
  };
  size_t best = 0, best_agreeing = 0;
  for (size_t from = 0; from < first_.size(); from++) {
    size_t agreeing = 0;
    for (size_t i = 0; i < first_.size(); i++) {
      agreeing += std::abs(refreshes(i, from) - std::round(refreshes(i, from))) < AGREE_PERIODS;
    }
    if (agreeing > best_agreeing) best = from, best_agreeing = agreeing;
  }
  for (size_t i = 0; i < first_.size(); i++) {
    window_.push_back({std::llround(refreshes(i, best)), first_[i]});
  }
  first_.clear();
}

// A least-squares line through all stamps, then again through those near the first line.
void VsyncFit::refit() {
  if (!fit_line(false, 0)) return;
  std::vector<double> residuals;
  for (const Stamp& s : window_) residuals.push_back(residual(s));
  double centre = median(residuals);
  for (double& r : residuals) r = std::abs(r - centre);
  double limit = std::max(MIN_LIMIT_NS, LIMIT_SIGMAS * 1.4826 * median(residuals));
  offset_ns_ += centre;
  if (!fit_line(true, limit)) return;
  double sum_sq = 0;
  size_t inliers = 0;
  for (const Stamp& s : window_) {
    double r = residual(s);
    if (std::abs(r) > limit) continue;
    sum_sq += r * r;
    inliers++;
  }
  inlier_share_ = static_cast<double>(inliers) / static_cast<double>(window_.size());
  residual_rms_ns_ = inliers ? std::sqrt(sum_sq / static_cast<double>(inliers)) : 0;
  note_spread();
}

// The stamps come late by a varying delay: the early edge is a low quantile of their distances
// from the line (a few stamps can be numbered one refresh on), the late edge the latest, held
// for tens of seconds since the latest stamps are rare.
void VsyncFit::note_spread() {
  std::vector<double> residuals;
  for (const Stamp& s : window_) residuals.push_back(residual(s));
  auto low = residuals.begin() + static_cast<std::ptrdiff_t>(residuals.size() / 20);
  std::nth_element(residuals.begin(), low, residuals.end());
  early_ns_ = *low;
  double latest = *std::max_element(residuals.begin(), residuals.end());
  late_ns_ = std::max(latest, late_ns_ - LATE_EDGE_DECAY * period_ns_);
}

// Fits the stamps (only those within limit_ns of the current line, if asked); false, keeping
// the line as it was, when they do not pin one down.
bool VsyncFit::fit_line(bool only_inliers, double limit_ns) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  const Stamp& origin = window_.front();
  for (const Stamp& s : window_) {
    if (only_inliers && std::abs(residual(s)) > limit_ns) continue;
    double x = static_cast<double>(s.number - origin.number);
    double y = static_cast<double>(s.ns - origin.ns);
    n++, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  double var = n * sxx - sx * sx;
  if (n < 2 || var <= 0) return false;
  double slope = (n * sxy - sx * sy) / var;
  if (slope < 1) return false;  // stamps under a nanosecond apart number nothing
  period_ns_ = slope;
  offset_ns_ = (sy - slope * sx) / n;
  origin_number_ = origin.number;
  origin_ns_ = origin.ns;
  ready_ = true;
  return true;
}

double VsyncFit::residual(const Stamp& s) const {
  return static_cast<double>(s.ns - origin_ns_) - offset_ns_ -
         static_cast<double>(s.number - origin_number_) * period_ns_;
}

}  // namespace pc
