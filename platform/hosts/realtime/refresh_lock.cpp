#include "platform/hosts/realtime/refresh_lock.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {

constexpr int64_t MEASURE_NS = 1000000000;  // a second of stamps decides
constexpr int64_t GIVE_UP_NS = 2000000000;  // without a second of stamps by then: unusable
constexpr double MIN_HZ = 30, MAX_HZ = 240;
// A usable vsync: most stamps on the line, those close to it.
constexpr double MIN_INLIER_SHARE = 0.75;
constexpr double MAX_RMS_PERIODS = 1.0 / 8;
// The retrace starts at 412/449 of a frame: the frame after it moves the next handover by
// 37/449 of this frame's length and 412/449 of its own.
constexpr double HEAD = 412.0 / 449, TAIL = 37.0 / 449;
// Each frame takes out this share of the distance from the middle of the interval, its length
// staying within MAX_DEVIATION of n periods so that the motion stays even.
constexpr double GAIN = 0.25;
constexpr double MAX_DEVIATION = 0.02;
constexpr double SETTLED_PERIODS = 0.15;  // distance from the middle counted as settled
// Locked on, stamps that stop fitting a regular line near the locked period for this long
// mean another screen (the window moved): it is measured anew.
constexpr int64_t LOST_NS = 500000000;
constexpr double MAX_PERIOD_CHANGE = 0.01;

}  // namespace

void RefreshLock::vsync(int64_t stamp_ns) {
  if (state_ == State::unusable) return;
  note_time(stamp_ns);
  // Stamps closer than a quarter refresh are not refreshes: a hidden window's presents can
  // return at once. The line through the earlier stamps holds until they come back.
  const auto since_last = static_cast<double>(stamp_ns - last_stamp_ns_);
  const bool too_close = state_ == State::locked_on && since_last < fit_.period_ns() / 4;
  last_stamp_ns_ = stamp_ns;
  if (too_close) return;
  if (!first_stamp_ns_) first_stamp_ns_ = stamp_ns;
  fit_.add(stamp_ns);
  if (state_ == State::measuring && stamp_ns - *first_stamp_ns_ >= MEASURE_NS) decide();
  if (state_ == State::locked_on) watch_the_line(stamp_ns);
}

// The line stays regular and its period near the locked one, or, after LOST_NS of not, the
// lock starts measuring again, from this stamp on.
void RefreshLock::watch_the_line(int64_t stamp_ns) {
  const bool regular = regular_line() &&
                       std::abs(fit_.period_ns() / locked_period_ns_ - 1) <= MAX_PERIOD_CHANGE;
  if (regular) off_line_since_ns_ = -1;
  else if (off_line_since_ns_ < 0) off_line_since_ns_ = stamp_ns;
  if (off_line_since_ns_ < 0 || stamp_ns - off_line_since_ns_ < LOST_NS) return;
  *this = RefreshLock{};
  vsync(stamp_ns);
}

bool RefreshLock::regular_line() const {
  return fit_.ready() && fit_.inlier_share() >= MIN_INLIER_SHARE &&
         fit_.residual_rms_ns() <= MAX_RMS_PERIODS * fit_.period_ns();
}

double RefreshLock::next_frame_ns(int64_t h_ns, double this_frame_ns) {
  note_time(h_ns);
  if (state_ != State::locked_on) return STANDARD_FRAME_NS;
  double period = fit_.period_ns();
  // The middle of the span between the latest stamps and the earliest next ones, in refreshes
  // after a predicted stamp: a frame handed over there is taken at the next stamp, late or not.
  double middle = 0.5 + (fit_.early_ns() + fit_.late_ns()) / (2 * period);
  double position = fit_.position(h_ns) - middle;
  double error = position - std::round(position);
  errors_[static_cast<size_t>(frames_locked_ % SETTLED_FRAMES)] = error;
  frames_locked_++;
  double nominal = n_ * period;
  double step = nominal - GAIN * error * period;
  double length = (step - TAIL * this_frame_ns) / HEAD;
  return std::clamp(length, nominal * (1 - MAX_DEVIATION), nominal * (1 + MAX_DEVIATION));
}

double RefreshLock::screen_hz() const { return fit_.ready() ? 1e9 / fit_.period_ns() : 0; }

int RefreshLock::refreshes_per_frame() const { return n_; }

bool RefreshLock::locked() const {
  if (state_ != State::locked_on || frames_locked_ < SETTLED_FRAMES) return false;
  return std::all_of(errors_.begin(), errors_.end(),
                     [](double e) { return std::abs(e) < SETTLED_PERIODS; });
}

// Stamps that never come, or not a second of them, leave no vsync to follow.
void RefreshLock::note_time(int64_t t_ns) {
  if (!start_ns_) start_ns_ = t_ns;
  if (state_ == State::measuring && t_ns - *start_ns_ >= GIVE_UP_NS) state_ = State::unusable;
}

// After a second of stamps: a regular rate within the range is followed, n refreshes a frame,
// n bringing the frame nearest to the standard one.
void RefreshLock::decide() {
  double hz = screen_hz();
  if (!regular_line() || hz < MIN_HZ || hz > MAX_HZ) {
    state_ = State::unusable;
    return;
  }
  n_ = std::max(1, static_cast<int>(std::lround(STANDARD_FRAME_NS / fit_.period_ns())));
  locked_period_ns_ = fit_.period_ns();
  state_ = State::locked_on;
}

}  // namespace pc
