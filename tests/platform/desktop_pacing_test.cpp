// Real-time schedule and picture placement of the desktop host.
#include <gtest/gtest.h>

#include "platform/hardware/clock.h"
#include "platform/hosts/desktop/letterbox.h"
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

TEST(Letterbox, PictureIsTheLargestCentred4To3Area) {
  const struct {
    int w, h;
    Rect pic;
  } cases[] = {{1920, 1080, {240, 0, 1440, 1080}},
               {1280, 1024, {0, 32, 1280, 960}},
               {640, 480, {0, 0, 640, 480}},
               {1000, 1000, {0, 125, 1000, 750}},
               {3, 1, {1, 0, 1, 1}},
               {0, 100, {0, 0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(letterbox_4_3(c.w, c.h), c.pic) << c.w << "x" << c.h;
}

TEST(Letterbox, PrescaleReachesThePictureWithWholeFactors) {
  EXPECT_EQ(prescale_for({240, 0, 1440, 1080}, 320, 400, 16384), (Prescale{5, 3}));
  EXPECT_EQ(prescale_for({0, 0, 640, 480}, 320, 400, 16384), (Prescale{2, 2}));
  EXPECT_EQ(prescale_for({0, 0, 320, 240}, 320, 400, 16384), (Prescale{1, 1}));
  EXPECT_EQ(prescale_for({0, 0, 7680, 5760}, 320, 400, 2048), (Prescale{6, 5}));   // texture limit
  EXPECT_EQ(window_size_for(1920, 1080), (Rect{0, 0, 1280, 960}));
  EXPECT_EQ(window_size_for(300, 200), (Rect{0, 0, 320, 240}));
}

}  // namespace
}  // namespace pc::desktop
