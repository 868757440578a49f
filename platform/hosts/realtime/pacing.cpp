/*
 * Turns emulated instants into wall-clock ones and sleeps until them; due only computes the
 * instant, and the caller does the waiting.
 */
#include "platform/hosts/realtime/pacing.h"

#include <time.h>

#include <algorithm>
#include <cerrno>

#include "platform/hardware/clock.h"

namespace pc {

int64_t dots_to_ns(uint64_t d) {
  // Nanoseconds fill 63 bits after 292 years: later instants stay at the last one.
  return static_cast<int64_t>(std::min<uint64_t>(dots_as_count(d, NS_PER_S), INT64_MAX));
}

int64_t Pacer::due(uint64_t t_dots, int64_t now_ns) {
  // A time before the start, as after a restart of the emulated clock, would make the unsigned
  // difference wrap, so it begins a new schedule.
  if (started_ && t_dots >= start_dots_) {
    const int64_t when = start_ns_ + dots_to_ns(t_dots - start_dots_);
    if (now_ns - when <= RESYNC_BEHIND_NS) return when;
  }
  started_ = true;
  start_dots_ = t_dots;
  start_ns_ = now_ns;
  return now_ns;
}

int64_t monotonic_now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * NS_PER_S + ts.tv_nsec;
}

void sleep_until_ns(int64_t when) {
  const timespec ts{static_cast<time_t>(when / NS_PER_S), static_cast<long>(when % NS_PER_S)};
  // A signal can end the sleep early; the deadline is absolute, so repeating the call adds no
  // delay.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace pc
