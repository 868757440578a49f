// The --refresh HZ value: a frame of 25,175,000 / HZ dots for the rates it takes.
#include <gtest/gtest.h>

#include "platform/hosts/realtime/refresh_option.h"

namespace {

TEST(RefreshOption, TakesRatesWithUpToThreeDecimals) {
  const struct {
    const char* text;
    // Summed over 1,000 frames so that a lost fraction shows: at 60 Hz a frame is 419,583.33 dots,
    // and whole dots a frame would give 419,583,000 here instead of 419,583,333.
    uint64_t dots_in_1000_frames;  // 25,175,000 * 1000 / HZ, floor
  } cases[] = {
      {"60", 419583333},     {"59.94", 420003336}, {"75", 335666666},
      {"70.086", 359201552}, {"30", 839166666},    {"240.000", 104895833},
  };
  for (const auto& c : cases) {
    const auto r = pc::parse_refresh_hz(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->dots(1000), c.dots_in_1000_frames) << c.text;
  }
}

TEST(RefreshOption, RefusesEverythingElse) {
  // 29.999 and 240.001 lie just outside the inclusive range 30 to 240; the last text overflows 64
  // bits.
  for (const char* text : {"", ".", "60.", ".5", "29.999", "240.001", "-60", "+60", " 60", "60 ",
                           "6e1", "60.1234", "1.2.3", "screen", "0x3c", "99999999999999999999"})
    EXPECT_FALSE(pc::parse_refresh_hz(text)) << '"' << text << '"';
}

}  // namespace
