// Real-time pacing: emulated time (VGA dots) follows the wall clock on an absolute schedule
// from a start instant, so rounding never adds up to drift. A host that falls far behind
// (a stopped process, a slow machine) starts a new schedule instead of racing to catch up.
#pragma once
#include <cstdint>

namespace pc {

constexpr int64_t NS_PER_S = 1000000000;

// Nanoseconds that d dots of the 25.175 MHz dot clock take (floor), free of overflow (at most
// INT64_MAX).
int64_t dots_to_ns(uint64_t d);

class Pacer {
 public:
  static constexpr int64_t RESYNC_BEHIND_NS = 100000000;  // 100 ms, about 7 frames

  // The wall-clock instant (ns) at which emulated time t is due, given the time now.
  // The first call starts the schedule: t is due now.
  int64_t due(uint64_t t_dots, int64_t now_ns);

 private:
  bool started_ = false;
  uint64_t start_dots_ = 0;
  int64_t start_ns_ = 0;
};

int64_t monotonic_now_ns();
void sleep_until_ns(int64_t when);  // absolute, on the monotonic clock

}  // namespace pc
