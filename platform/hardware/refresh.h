// The VGA's refresh rate, as the length of one frame: num / den dots of the 25.175 MHz time
// base, so that any rate is exact and frame starts never drift by rounding. The standard
// 320x200 mode is 800 x 449 dots; an adapter set to another rate runs its dot clock faster or
// slower, so the display period and the retrace keep their places within the frame.
#pragma once
#include <cstdint>

#include "platform/hardware/clock.h"

namespace pc {

struct Refresh {
  uint64_t num = DOTS_PER_FRAME;
  uint64_t den = 1;

  // A frame of num / den dots, in lowest terms; den 0 counts as 1.
  static Refresh of_dots(uint64_t num, uint64_t den);
  // A rate in thousandths of a hertz (60000 for 60 Hz); 0 counts as 1.
  static Refresh of_millihertz(uint64_t mhz);

  // The start of frame number `frames` counted from the start of frame 0 (floor).
  uint64_t dots(uint64_t frames) const;
  // The number of the frame that holds dot t, counted from the start of frame 0.
  uint64_t frame_at(uint64_t t) const;
  double hz() const { return double(DOT_CLOCK_HZ) * double(den) / double(num); }
  bool operator==(const Refresh&) const = default;
};

}  // namespace pc
