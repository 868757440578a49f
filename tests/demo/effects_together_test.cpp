// All effects at once in a scripted run: every frame's record (video memory, colour table,
// display start and split line) is checked against what each effect may leave there.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "demo/state.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/vga.h"
#include "tests/demo/bounce_lines.h"
#include "tests/demo/effects_fixture.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;
using pc::VGA_DEFAULT_PALETTE;

// The script: the first frame each switch is in its new state (its key is read in the
// frame before).
constexpr long FIREWORKS_ON = 40, MOTION_ON = 150, OBJECT_ON = 200, OBJECT_OFF = 250,
               ROLLING_OFF = 260, ROLLING_ON = 300, MOTION_OFF = 330, FRAMES = 420;

void script_keys(testing_support::DemoRun& run) {
  for (auto [f, key] : {std::pair{FIREWORKS_ON, 'f'},
                        {MOTION_ON, 's'},
                        {OBJECT_ON, ' '},
                        {OBJECT_OFF, ' '},
                        {ROLLING_OFF, 'c'},
                        {ROLLING_ON, 'c'},
                        {MOTION_OFF, 's'}})
    run.keys[f - 1] = {{static_cast<uint8_t>(key)}};
}

// Colours roll in every frame while the object is shown, else in every odd frame.
bool rolls_in(long g) {
  const bool rolling = g < ROLLING_OFF || g >= ROLLING_ON;
  const bool object = g >= OBJECT_ON && g < OBJECT_OFF;
  return rolling && (object || g % 2 == 1);
}

struct Tally {
  int rolls = 0;
  bool trail_seen = false, burst_seen = false;
};

void check_colours(long f, const Tally& t) {
  const auto& dac = pc::vga().dac;
  for (int k = 0; k < 256; ++k) {
    const auto expected = (k >= 32 && k <= 54) ? VGA_DEFAULT_PALETTE[32 + (k - 32 + t.rolls) % 23]
                                               : VGA_DEFAULT_PALETTE[k];
    ASSERT_EQ(dac[k], expected) << "frame " << f << " entry " << k;
  }
}

void check_band(long f) {
  const uint8_t* v = pc::video();
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 320; ++col) {
      const uint8_t c = v[r * 320 + col];
      ASSERT_TRUE(c == 0 || (c >= 32 && c <= 54)) << "frame " << f << " band " << col;
#ifdef TRILU_MOD
      ASSERT_TRUE(col < 315 || c == 0) << "frame " << f << " right edge " << col;
#else
      ASSERT_TRUE(col < 319 || c == 0) << "frame " << f << " right edge";
#endif
    }
  for (int k = 8 * 320; k < 16 * 320; ++k) ASSERT_EQ(v[k], 0) << "rows 8..15 stay black";
}

void check_drawing_area(long f, Tally& t) {
  const uint8_t* v = pc::video();
  int star_pixels = 0;
  for (int k = 16 * 320; k < 64000; ++k) {
    const uint8_t c = v[k];
    ASSERT_TRUE(c == 0 || (c >= 16 && c <= 55)) << "frame " << f << " pixel " << k;
    star_pixels += c >= 16 && c <= 31;
    t.trail_seen |= c == 32;
    t.burst_seen |= c > 32;
  }
  ASSERT_LE(star_pixels, 40) << "frame " << f;
  // Until the fireworks start erasing, every star in flight shows where its step put it.
  for (int s = 1; s <= STARNO && f <= FIREWORKS_ON; ++s) {
    if (STARSTART[s] != 0 || STARY[s] == STARY0) continue;
    ASSERT_NE(v[STARYS[s] * 320 + STARXS[s]], 0) << "frame " << f << " star " << s;
  }
}

TEST(EffectsTogether, ScriptedRunRecordByRecord) {
  const effects_fixture::DataDir data(3);
  testing_support::DemoRun run;
  run.dir = data.path;
  run.frames = FRAMES;
  script_keys(run);
  Tally t;
  long checked = 0;
  run.on_frame = [&](long f) {
    // Record f: frames 1..f-1 done, frame f waited for its retrace.
    if (f > 1 && rolls_in(f - 1)) ++t.rolls;
    check_colours(f, t);
    check_band(f);
    check_drawing_area(f, t);
    ASSERT_EQ(pc::vga_start_address(), 640);
    const uint16_t split = f > 1 ? BOUNCE_LINES[((f - 1) / 2) % 20] : 0x3FF;
    ASSERT_EQ(pc::vga_line_compare(), split) << f;
    EXPECT_FALSE(f == FIREWORKS_ON + 1 && t.trail_seen) << "the launch draws nothing";
    ++checked;
  };
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(checked, FRAMES);
  EXPECT_TRUE(t.trail_seen);
  EXPECT_TRUE(t.burst_seen);
}

}  // namespace
