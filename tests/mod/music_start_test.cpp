// The build's start-up of the music: the memory message and its wait, silence without the
// file, and the music stopped when Esc ends the demo.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/libs/modkit.h"
#include "tests/support/demo_run.h"

namespace {

using testing_support::DemoRun;

const char* MESSAGE = "You need more memory, MOD-File couldn't be loaded!";

// The kit's heap holds modules of up to 514,048 bytes: a file of that size is tried (and,
// being no module, plays nothing), one byte more is refused for want of memory.
TEST(MusicStart, AModuleThatJustFitsIsTriedWithoutTheMessage) {
  DemoRun run;
  run.dir = testing_support::fixture_dir({"triluxor.fnt", "triluxor.3dd"});
  std::ofstream(run.dir + "/triluxor.mod", std::ios::binary) << std::string(514'048, 'x');
  run.frames = 3;
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.host.console.find(MESSAGE), std::string::npos);
  EXPECT_TRUE(run.host.delays.empty());
  std::filesystem::remove_all(run.dir);
}

TEST(MusicStart, TooLargeAModuleShowsTheMessageAndWaits2000ms) {
  DemoRun run;
  run.dir = testing_support::fixture_dir({"triluxor.fnt", "triluxor.3dd"});
  std::ofstream(run.dir + "/triluxor.mod", std::ios::binary) << std::string(514'049, 'x');
  run.frames = 3;
  EXPECT_EQ(run.run(), 0);
  const auto at = run.host.console.find(MESSAGE);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(run.host.console.substr(at + std::strlen(MESSAGE), 2), "\r\n");
  EXPECT_EQ(run.host.delays, std::vector<unsigned>{2000});
  EXPECT_FALSE(pc::modkit::playing());
  std::filesystem::remove_all(run.dir);
}

TEST(MusicStart, WithoutTheFileNothingIsSaidAndNothingPlays) {
  DemoRun run;
  run.host.audio = true;
  run.host.keep_audio = true;
  run.dir = testing_support::fixture_dir({"triluxor.fnt", "triluxor.3dd"});
  run.frames = 70;
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.host.console.find(MESSAGE), std::string::npos);
  EXPECT_TRUE(run.host.delays.empty());
  for (int16_t s : run.host.audio_out) ASSERT_EQ(s, 0);
  std::filesystem::remove_all(run.dir);
}

TEST(MusicStart, OurModulePlaysUntilEsc) {
  DemoRun run;
  run.host.audio = true;
  run.host.keep_audio = true;
  bool playing_in_frames = true;
  run.on_frame = [&](long) { playing_in_frames &= pc::modkit::playing(); };
  run.frames = 140;
  EXPECT_EQ(run.run(), 0);
  EXPECT_TRUE(playing_in_frames);
  EXPECT_FALSE(pc::modkit::playing()) << "Esc stopped the music";
  double energy = 0;
  for (int16_t s : run.host.audio_out) energy += double(s) * s;
  EXPECT_GT(energy / double(run.host.audio_out.size()), 100.0 * 100.0);
}

}  // namespace
