// Real-time schedule of the desktop host.
#include <gtest/gtest.h>

#include "platform/hardware/clock.h"
#include "platform/hosts/realtime/pacing.h"

namespace pc::desktop {
namespace {

// Expected instants from the clock's own numbers, apart from the code: the dot clock runs
// at 25,175,000 Hz and a frame is 800 x 449 dots, so frame k is due k * 359,200 / 25.175 ms
// after the start, rounded down to the nanosecond (10^9 / 25,175,000 = 40,000 / 1,007).
constexpr int64_t START_NS = 5'000'000'000;
constexpr uint64_t FRAME_DOTS = 800 * 449;
int64_t frame_due(uint64_t k) {
  return START_NS + static_cast<int64_t>(k * FRAME_DOTS * 40'000 / 1'007);
}
constexpr int64_t MS = 1'000'000;

TEST(Pacing, DotsToNanosecondsIsExactAndDoesNotOverflow) {
  EXPECT_EQ(dots_to_ns(25'175'000), 1'000'000'000);
  EXPECT_EQ(dots_to_ns(FRAME_DOTS), 14'268'123);  // 14.268123138... ms
  EXPECT_EQ(dots_to_ns(uint64_t{25'175'000} * 864'000), int64_t{864'000} * 1'000'000'000);
  EXPECT_EQ(dots_to_ns(uint64_t{1} << 52), 178'891'742'894'557'934);  // 5.7 years, floor
}

// Each frame is due at its place on one schedule from the start, however late or early the
// host wakes: after 1,000 frames that is 138 ns later than 1,000 rounded frame lengths.
TEST(Pacing, ScheduleIsAbsoluteSoItNeverDrifts) {
  Pacer p;
  const uint64_t t0 = 7 * FRAME_DOTS;  // the schedule starts wherever emulated time is
  ASSERT_EQ(p.due(t0, START_NS), START_NS);
  const int64_t wake[] = {0, 3 * MS, -5 * MS, 99 * MS, 100 * MS, 40 * MS};
  for (uint64_t k = 1; k <= 1'000'000; ++k) {
    const int64_t now = frame_due(k) + wake[k % 6];
    ASSERT_EQ(p.due(t0 + k * FRAME_DOTS, now), frame_due(k)) << "frame " << k;
  }
  EXPECT_EQ(frame_due(1000) - START_NS, 14'268'123'138);
}

// Only a host more than 100 ms behind (a stopped process, a slow machine) starts a new
// schedule at the present instant; as does emulated time that stands before the start.
TEST(Pacing, MoreThanAHundredMillisecondsBehindStartsANewSchedule) {
  struct Case {
    const char* what;
    uint64_t frame;
    int64_t late_ns;
    bool resync;
  } cases[] = {
      {"on time", 1, 0, false},
      {"early", 1, -500 * MS, false},
      {"50 ms behind", 1, 50 * MS, false},
      {"exactly 100 ms behind", 2, 100 * MS, false},
      {"100 ms and 1 ns behind", 2, 100 * MS + 1, true},
      {"half a second behind", 3, 500 * MS, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pacer p;
    ASSERT_EQ(p.due(0, START_NS), START_NS);
    const int64_t now = frame_due(c.frame) + c.late_ns;
    EXPECT_EQ(p.due(c.frame * FRAME_DOTS, now), c.resync ? now : frame_due(c.frame));
    // The next frame is due one frame after the schedule in force.
    const int64_t base = c.resync ? now : START_NS;
    const uint64_t k = c.resync ? 1 : c.frame + 1;
    EXPECT_EQ(p.due((c.frame + 1) * FRAME_DOTS, base), frame_due(k) - START_NS + base);
  }
  Pacer p;
  p.due(10 * FRAME_DOTS, START_NS);
  EXPECT_EQ(p.due(9 * FRAME_DOTS, START_NS + 7), START_NS + 7) << "time before the start";
  EXPECT_EQ(p.due(10 * FRAME_DOTS, START_NS + 7), frame_due(1) + 7);
}

}  // namespace
}  // namespace pc::desktop
