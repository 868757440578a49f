// Emulated time, counted in VGA dot-clock cycles (25.175 MHz) since power-on.
// The 320x200 mode refreshes every 800 x 449 dots: about 70.086 times per second (the
// adapter can be set to another rate: refresh.h).
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

constexpr uint64_t DOT_CLOCK_HZ = 25175000;
constexpr uint64_t DOTS_PER_LINE = 800;
constexpr uint64_t LINES_PER_FRAME = 449;
constexpr uint64_t DOTS_PER_FRAME = DOTS_PER_LINE * LINES_PER_FRAME;  // 359,200
constexpr uint64_t RETRACE_START_LINE = 412;  // vertical retrace: lines 412 and 413
constexpr uint64_t RETRACE_LINES = 2;
constexpr uint64_t PIT_HZ = 1193180;  // the timer chip's input clock

uint64_t clock_now();
// Moves emulated time forward to t (never back) and lets the listeners catch up; it never
// waits (a real-time host paces at each retrace). Called by the VGA's status register, and
// by the capture tool to play time on past a run's last frame.
void clock_advance_to(uint64_t t);
// Power-on: time starts at start_dots (0; tests start a PC that has run for years) and no
// device listens.
void clock_reset(uint64_t start_dots = 0);

// Counts of a clock of hz over `dots` of emulated time, and back (both floor). The products
// take 128 bits: 64 would overflow within days of emulated time.
__extension__ using uint128 = unsigned __int128;
constexpr uint64_t dots_as_count(uint64_t dots, uint64_t hz) {
  return static_cast<uint64_t>(uint128{dots} * hz / DOT_CLOCK_HZ);
}
constexpr uint64_t count_as_dots(uint64_t count, uint64_t hz) {
  return static_cast<uint64_t>(uint128{count} * DOT_CLOCK_HZ / hz);
}

// Converts emulated dots to PIT input ticks and back, for timer-driven devices.
constexpr uint64_t dots_to_pit(uint64_t dots) { return dots_as_count(dots, PIT_HZ); }
constexpr uint64_t pit_to_dots(uint64_t ticks) { return count_as_dots(ticks, PIT_HZ); }

// Devices that run beside the program (the sound hardware) catch up with emulated time here.
using TimeListener = std::function<void(uint64_t now_dots)>;
int clock_listen(TimeListener f);  // returns an id for clock_unlisten
void clock_unlisten(int id);

}  // namespace pc
