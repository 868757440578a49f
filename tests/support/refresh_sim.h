// A screen, the desktop's presenter and the emulated machine's retraces on one simulated time
// line, for the refresh lock's test and figures. The screen refreshes at its true rate (which may
// wander slowly); the presenter's stamps come late by a jitter, now and then by a few ms more,
// and now and then it misses a refresh; right after each stamp it takes the newest frame handed
// over. While the window is hidden its stamps come back to back and nothing is shown. The
// machine hands each frame over at its retrace, 412/449 of the way into the frame, paced to wall
// time at 25.175 MHz and a little late; with the lock, the next frame's length is the lock's, in
// whole dots.
#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/hosts/realtime/refresh_lock.h"

namespace testing_support {

enum class Vsync { real, back_to_back, irregular, none };

struct ScreenModel {
  double hz = 60;
  Vsync vsync = Vsync::real;
  double wander = 0;            // a slow change of the rate: its relative amplitude, over 20 s
  double missed_share = 0;      // refreshes the presenter misses
  double outlier_share = 0.02;  // stamps a further 2 to 4 ms late
  double hidden_at_s = -1;      // when the window is hidden for HIDDEN_S, if ever
  double change_at_s = -1;      // when the window moves to a screen of hz_after, if ever
  double hz_after = 0;
};

constexpr double HIDDEN_S = 3;

struct RefreshRun {
  std::vector<int> shown;            // per frame: the screen refreshes that showed it
  std::vector<int64_t> handover_ns;  // per frame, from the start
  std::vector<int64_t> missed_ns;    // the refreshes the presenter missed, from the start
  long first_locked_frame = -1;      // the first frame handed over while the lock said locked
  std::vector<double> locked_lengths_ns;  // the lengths the lock gave while locked on
  pc::RefreshLock::State state = pc::RefreshLock::State::measuring;
  int refreshes_per_frame = 0;
  double screen_hz = 0;
};

class RefreshSim {
 public:
  static constexpr double DOT_HZ = 25175000;
  static constexpr int64_t STANDARD_DOTS = 800 * 449;

  RefreshSim(const ScreenModel& screen, bool lock) : screen_(screen), lock_on_(lock) {}

  // Runs `seconds` of simulated time; the frames still on screen at the end count as shown.
  RefreshRun run(double seconds) {
    const double end = seconds * 1e9;
    double stamp = next_stamp();
    double handover = late_handover();
    while (std::min(stamp, handover) <= end) {
      if (stamp <= handover) {
        present(stamp);
        stamp = next_stamp();
      } else {
        hand_over(handover);
        handover = late_handover();
      }
    }
    close_showings();
    out_.state = lock_.state();
    out_.refreshes_per_frame = lock_.refreshes_per_frame();
    out_.screen_hz = lock_.screen_hz();
    return out_;
  }

 private:
  static constexpr int64_t START_NS = 1000000000000;  // the monotonic clock's reading at start

  double period_at(double t) const {
    const double pi = std::acos(-1.0);
    const bool moved = screen_.change_at_s >= 0 && t >= screen_.change_at_s * 1e9;
    const double hz = moved ? screen_.hz_after : screen_.hz;
    return 1e9 / (hz * (1 + screen_.wander * std::sin(2 * pi * t / 20e9)));
  }

  double uniform(double lo, double hi) { return std::uniform_real_distribution(lo, hi)(rng_); }

  bool hidden(double t) const {
    return screen_.hidden_at_s >= 0 && t >= screen_.hidden_at_s * 1e9 &&
           t < (screen_.hidden_at_s + HIDDEN_S) * 1e9;
  }

  // The next refresh's stamp, skipping the refreshes the presenter misses; without vsync or
  // while hidden, the next of the stamps that come back to back or at random, or none at all.
  double next_stamp() {
    double quick = last_stamp_ + uniform(0.05e6, 0.5e6);
    if (screen_.vsync == Vsync::back_to_back || hidden(quick)) return last_stamp_ = quick;
    if (screen_.vsync == Vsync::irregular) return last_stamp_ += uniform(2e6, 30e6);
    if (screen_.vsync == Vsync::none) return HUGE_VAL;
    while (vsync_ < last_stamp_) next_refresh();  // those of a hidden window
    while (uniform(0, 1) < screen_.missed_share) {
      out_.missed_ns.push_back(std::llround(vsync_));
      next_refresh();
    }
    double late = uniform(0.2e6, 1e6);
    if (uniform(0, 1) < screen_.outlier_share) late += uniform(2e6, 4e6);
    last_stamp_ = vsync_ + late;
    next_refresh();
    return last_stamp_;
  }

  void next_refresh() {
    vsync_ += period_at(vsync_);
    refresh_++;
  }

  double wall(int64_t dots) const { return static_cast<double>(dots) * 1e9 / DOT_HZ; }
  int64_t retrace_dots() const { return frame_start_ + frame_dots_ * 412 / 449; }
  double late_handover() { return wall(retrace_dots()) + uniform(0, 0.5e6); }

  // The presenter takes the newest frame; it is shown from the next refresh on.
  void present(double stamp) {
    lock_.vsync(START_NS + std::llround(stamp));
    if (newest_ < 0 || hidden(stamp)) return;
    close_showings();
    showing_ = newest_, showing_from_ = refresh_;
  }

  // The frame ending at this retrace is handed over; the next one gets its length.
  void hand_over(double handover) {
    out_.handover_ns.push_back(std::llround(handover));
    out_.shown.push_back(0);
    newest_ = static_cast<long>(out_.shown.size()) - 1;
    int64_t next = STANDARD_DOTS;
    if (lock_on_) {
      int64_t h = START_NS + std::llround(wall(retrace_dots()));
      double ns = lock_.next_frame_ns(h, wall(frame_dots_));
      next = std::llround(ns * DOT_HZ / 1e9);
      if (out_.first_locked_frame < 0 && lock_.locked()) out_.first_locked_frame = newest_;
      if (lock_.state() == pc::RefreshLock::State::locked_on) out_.locked_lengths_ns.push_back(ns);
    }
    frame_start_ += frame_dots_;
    frame_dots_ = next;
  }

  void close_showings() {
    if (showing_ < 0) return;
    out_.shown[static_cast<size_t>(showing_)] += static_cast<int>(refresh_ - showing_from_);
  }

  ScreenModel screen_;
  bool lock_on_;
  pc::RefreshLock lock_;
  std::mt19937_64 rng_{20261224};
  RefreshRun out_;
  double last_stamp_ = 0;
  double vsync_ = 0;  // the true time of the next refresh
  long refresh_ = 0;  // the refreshes so far, missed ones too
  int64_t frame_start_ = 0, frame_dots_ = STANDARD_DOTS;
  long newest_ = -1, showing_ = -1;
  long showing_from_ = 0;
};

}  // namespace testing_support
