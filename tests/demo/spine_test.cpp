// The main sequence and the frame loop: start values, split bounce, moving centre, pacing,
// the end on Esc and the stop on a missing data file.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/state.h"
#include "platform/dos/bios.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/vga.h"
#include "tests/demo/bounce_lines.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;
using testing_support::DemoRun;

TEST(Spine, SplitLineBouncesThroughTheTable) {
  DemoRun run;
  run.frames = 41;
  std::vector<uint16_t> split;
  run.on_frame = [&](long) { split.push_back(pc::vga_line_compare()); };
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(split.size(), 41u);
  EXPECT_EQ(split[0], 0x3FF) << "no split before the first frame sets it";
  // Frame k (from 1) sets entry (k div 2) mod 20; the record after it shows that.
  for (int k = 1; k < 41; ++k) EXPECT_EQ(split[k], BOUNCE_LINES[(k / 2) % 20]) << "frame " << k;
}

TEST(Spine, MovingCentreFollowsTheSineTable) {
  DemoRun run;
  run.frames = 80;
  std::map<long, std::pair<int32_t, int32_t>> centre;  // after frame F
  run.on_frame = [&](long f) { centre[f - 1] = {XM, YM}; };
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(centre[1], std::make_pair(165, 106));
  EXPECT_EQ(centre[37].first, 155) << "truncation toward zero";
  EXPECT_EQ(centre[60].second, 100);
  EXPECT_EQ(centre[72].first, 160);
  for (auto& [f, c] : centre) {
    if (f == 0) continue;
    EXPECT_GE(c.first, 97);
    EXPECT_LE(c.first, 223);
    EXPECT_GE(c.second, 37);
    EXPECT_LE(c.second, 163);
  }
}

TEST(Spine, EveryFrameWaitsForExactlyOneRetrace) {
  DemoRun run;
  run.frames = 30;
  run.keys[10] = {{'c'}};  // colour rolling off: the plain wait from frame 11 on
  std::vector<uint64_t> times;
  run.on_frame = [&](long) { times.push_back(pc::clock_now()); };
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.host.retraces, 30u);
  for (size_t k = 1; k < times.size(); ++k) EXPECT_EQ(times[k] - times[k - 1], pc::DOTS_PER_FRAME);
}

TEST(Spine, StartValuesAfterInitAndTheEndInTextMode) {
  DemoRun run;
  run.frames = 1;
  bool checked = false;
  run.on_frame = [&](long) {
    checked = true;
    EXPECT_FALSE(D3ON);
    EXPECT_TRUE(COLORSCROLL);
    EXPECT_FALSE(EXPLOSIONS);
    EXPECT_FALSE(STARFIELDMOTION);
    EXPECT_EQ(CUROBJECT, 1);
    EXPECT_EQ(ZOOMX, 8);
    EXPECT_EQ(ZOOMY, 8);
    EXPECT_EQ(DXGRAD, 2);
    EXPECT_EQ(DYGRAD, 5);
    EXPECT_EQ(DZGRAD, 2);
    EXPECT_EQ(STARY0, 300);
    EXPECT_EQ(STARNO, 40);
    EXPECT_EQ(Z0, 16300);
    EXPECT_TRUE(D3START);
    EXPECT_EQ(pc::vga_start_address(), 640);
    // The first roll has been made in memory before the wait; the DAC is written after it.
    for (int k = 0; k < 23; ++k)
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(pc::vga().dac[32 + k][c], pc::VGA_DEFAULT_PALETTE[32 + k][c]);
        EXPECT_EQ(PALETTE[k][c], pc::VGA_DEFAULT_PALETTE[32 + (k + 1) % 23][c]);
      }
  };
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(pc::vga().graphics);
  EXPECT_FALSE(run.host.display_is_open);
  EXPECT_EQ(pc::bios_video_mode(), pc::MODE_TEXT80);
}

TEST(Spine, MissingFontStopsWithTheRunTimeErrorReport) {
  DemoRun run;
  run.dir = testing_support::fixture_dir();
  EXPECT_EQ(run.run(), 2);
  EXPECT_NE(run.host.console.find("Runtime error 002 at "), std::string::npos) << run.host.console;
  EXPECT_EQ(run.host.retraces, 0u);
  EXPECT_FALSE(pc::vga().graphics);
  std::filesystem::remove_all(run.dir);
}

}  // namespace
