// The lock of the emulated VGA's refresh to the screen's (`--refresh screen`). From the
// presenter's vsync stamps it measures the screen's refresh period; at each emulated retrace it
// picks the length of the next frame so that the frame spans a whole number of screen refreshes
// and is handed over half way between two stamps, so that every frame is shown the same number
// of times. Pure: the desktop host feeds it the stamps and the retrace instants, and sets the
// lengths it returns.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/hardware/clock.h"
#include "platform/hosts/realtime/vsync_fit.h"

namespace pc {

class RefreshLock {
 public:
  enum class State {
    measuring,  // the first second of stamps
    locked_on,  // following the screen
    unusable,   // no vsync to follow: stamps too fast, too slow or irregular
  };

  // The standard frame, 800 x 449 dots at 25.175 MHz (about 14.27 ms).
  static constexpr double STANDARD_FRAME_NS = 1e9 * DOTS_PER_FRAME / DOT_CLOCK_HZ;

  // The presenter's vsync stamps (monotonic ns), in order.
  void vsync(int64_t stamp_ns);
  // At an emulated retrace handed over at h_ns (monotonic ns), in a frame of this_frame_ns:
  // the length in ns of the next frame. The standard frame unless locked on.
  double next_frame_ns(int64_t h_ns, double this_frame_ns);

  State state() const { return state_; }
  double screen_hz() const;         // the measured rate, 0 before there is one
  int refreshes_per_frame() const;  // n: each frame spans n screen refreshes
  // Locked on, and the last frames were all handed over near the middle of a stamp interval.
  bool locked() const;

 private:
  static constexpr int SETTLED_FRAMES = 16;

  void note_time(int64_t t_ns);
  void decide();
  void watch_the_line(int64_t stamp_ns);
  bool regular_line() const;

  VsyncFit fit_;
  State state_ = State::measuring;
  std::optional<int64_t> start_ns_;  // the first stamp or retrace
  std::optional<int64_t> first_stamp_ns_;
  int64_t last_stamp_ns_ = 0;
  int n_ = 1;
  double locked_period_ns_ = 0;
  int64_t off_line_since_ns_ = -1;  // the first stamp off the line while locked on, if any
  // The last frames' distances from the middle of their interval, in refreshes.
  std::array<double, SETTLED_FRAMES> errors_{};
  int64_t frames_locked_ = 0;
};

}  // namespace pc
