// Real-time schedule of the desktop host.
#include <gtest/gtest.h>

#include "platform/hardware/clock.h"
#include "platform/hosts/desktop/pacing.h"

namespace pc::desktop {
namespace {

TEST(Pacing, DotsToNanosecondsIsExactAndDoesNotOverflow) {
  EXPECT_EQ(dots_to_ns(DOT_CLOCK_HZ), NS_PER_S);
  EXPECT_EQ(dots_to_ns(DOTS_PER_FRAME), 14268123);   // 359,200 / 25.175 MHz, floor
  const uint64_t ten_days = DOT_CLOCK_HZ * 864000;
  EXPECT_EQ(dots_to_ns(ten_days), int64_t{864000} * NS_PER_S);
}

TEST(Pacing, ScheduleIsAbsoluteSoItNeverDrifts) {
  Pacer p;
  const int64_t start = 5 * NS_PER_S;
  const uint64_t t0 = 7 * DOTS_PER_FRAME;
  EXPECT_EQ(p.due(t0, start), start);
  // A host that wakes up late each time (by 3 ms) still gets the original instants.
  const long frames = 70086 * 10;   // ten thousand seconds
  int64_t when = 0;
  for (long k = 1; k <= frames; k += 997) when = p.due(t0 + k * DOTS_PER_FRAME, start + dots_to_ns(k * DOTS_PER_FRAME) + 3000000);
  const long last = 1 + (frames - 1) / 997 * 997;
  EXPECT_EQ(when, start + dots_to_ns(last * DOTS_PER_FRAME));
}

TEST(Pacing, FarBehindStartsANewScheduleSlightlyBehindCatchesUp) {
  Pacer p;
  p.due(0, 0);
  const int64_t frame_ns = dots_to_ns(DOTS_PER_FRAME);
  // 50 ms late: due in the past, so the host does not sleep and catches up.
  EXPECT_EQ(p.due(DOTS_PER_FRAME, frame_ns + 50000000), frame_ns);
  // Half a second late (the process was stopped): now becomes the new start.
  const int64_t late = 2 * frame_ns + Pacer::RESYNC_BEHIND_NS + 1;
  EXPECT_EQ(p.due(2 * DOTS_PER_FRAME, late), late);
  EXPECT_EQ(p.due(3 * DOTS_PER_FRAME, late), late + frame_ns);
}

}  // namespace
}  // namespace pc::desktop
