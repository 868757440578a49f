// Conversions of emulated time at the far end of the clock: a whole number of seconds is a
// whole number of dots (25,175,000 a second), timer ticks (1,193,180), 48 kHz samples and
// nanoseconds, so each conversion is exact there, and one dot less is one count less.
#include <gtest/gtest.h>

#include "platform/hardware/clock.h"
#include "platform/hardware/refresh.h"
#include "platform/hosts/realtime/pacing.h"

namespace {

constexpr uint64_t YEAR_S = 36525 * 864;  // 365.25 days

TEST(Clock, ConversionsAreExactToTheFarEnd) {
  const struct {
    const char* what;
    uint64_t seconds;
  } cases[] = {
      {"one second", 1},
      {"171 hours", 171 * 3600},
      {"ten years", 10 * YEAR_S},
      {"20,000 years", 20000 * YEAR_S},  // the dots fill 64 bits after 23,000 years
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t dots = c.seconds * 25'175'000;
    EXPECT_EQ(pc::dots_to_pit(dots), c.seconds * 1'193'180);
    EXPECT_EQ(pc::dots_to_pit(dots - 1), c.seconds * 1'193'180 - 1);
    EXPECT_EQ(pc::pit_to_dots(c.seconds * 1'193'180), dots);
    EXPECT_EQ(pc::pit_to_dots(c.seconds * 1'193'180 - 1), dots - 22);  // 21.1 dots a tick
    EXPECT_EQ(pc::dots_as_count(dots, 48000), c.seconds * 48000);
    EXPECT_EQ(pc::count_as_dots(c.seconds * 48000, 48000), dots);
    // 60 Hz frames: frame 60 s starts at second s, and the dot before is frame 60 s - 1's.
    const pc::Refresh hz60 = pc::Refresh::of_millihertz(60000);
    EXPECT_EQ(hz60.dots(60 * c.seconds), dots);
    EXPECT_EQ(hz60.frame_at(dots), 60 * c.seconds);
    EXPECT_EQ(hz60.frame_at(dots - 1), 60 * c.seconds - 1);
    if (c.seconds < 292 * YEAR_S) {
      EXPECT_EQ(pc::dots_to_ns(dots), c.seconds * 1'000'000'000);
    }
  }
  // Nanoseconds fill 63 bits after 292 years: later instants stay at the last one.
  EXPECT_EQ(pc::dots_to_ns(UINT64_MAX), INT64_MAX);
}

}  // namespace
