// The sample loop in whole runs of triluxor: the sound start in INITALL, the restart in the
// first frame after each play-through, silence without driver, card or sample, and the
// driver left running through Esc until the exit procedure uninstalls it.
#include <algorithm>
#include <filesystem>

#include "demo/state.h"
#include "platform/hardware/sound.h"
#include "tests/support/demo_run.h"
#include "tests/vox/vox_fixture.h"
#include "vocplay/vocplay.h"

namespace {

using namespace vox_testing;
using namespace DEMO_NS;
namespace drv = pc::voicedrv;
using testing_support::DemoRun;

struct Frames {
  std::vector<uint16_t> status;  // at each frame's retrace, from frame 1
  std::vector<size_t> outputs;   // output calls made up to that retrace
};

size_t outputs_so_far() {
  const auto f = functions_called();
  return static_cast<size_t>(std::count(f.begin(), f.end(), uint16_t{drv::OUTPUT}));
}

// Runs the program for `frames` frames in a directory with the given files.
struct LoopRun {
  DemoRun run;
  Frames seen;
  explicit LoopRun(long frames, const std::vector<std::string>& data, bool card = true) {
    run.frames = frames;
    run.host.audio = card;
    run.dir = testing_support::fixture_dir(data);
    run.on_frame = [this](long) {
      seen.status.push_back(VOICESTATUSWORD);
      seen.outputs.push_back(outputs_so_far());
    };
  }
  ~LoopRun() { std::filesystem::remove_all(run.dir); }
  std::string path(const std::string& name) const { return run.dir + "/" + name; }
};

const std::vector<std::string> ALL_DATA = {"triluxor.fnt", "triluxor.3dd", "CT-VOICE.DRV",
                                           "triluxor.voc"};
const std::vector<std::string> NO_DRIVER = {"triluxor.fnt", "triluxor.3dd", "triluxor.voc"};

TEST(SampleLoop, RestartsInTheFirstFrameAfterEachPlayThrough) {
  // 1,200 samples at 10,000 per second last a little over eight frames.
  LoopRun r(60, {"triluxor.fnt", "triluxor.3dd", "CT-VOICE.DRV"});
  write_file(r.path("triluxor.voc"), voc_file(1200));
  ASSERT_EQ(r.run.run(), 0);
  EXPECT_EQ(VOCTEST, 0);
  EXPECT_TRUE(SOUNDBLASTER);
  EXPECT_TRUE(SAMPLELOADED);
  const Frames& f = r.seen;
  EXPECT_EQ(f.outputs[0], 1u) << "started in the first frame";
  for (size_t k = 1; k < f.status.size(); ++k) {
    const bool restarted = f.outputs[k] > f.outputs[k - 1];
    EXPECT_EQ(restarted, f.status[k - 1] == 0) << "frame " << k + 1;
    EXPECT_LE(f.outputs[k] - f.outputs[k - 1], 1u);
  }
  EXPECT_GE(f.outputs.back(), 6u);
}

TEST(SampleLoop, OurSampleLoopsForAboutFourSeconds) {
  LoopRun r(650, ALL_DATA);
  ASSERT_EQ(r.run.run(), 0);
  EXPECT_EQ(r.seen.outputs.back(), 3u);
  const auto first_restart = std::find(r.seen.outputs.begin(), r.seen.outputs.end(), 2u);
  const long frames = first_restart - r.seen.outputs.begin();
  EXPECT_NEAR(frames, 4.29 * 70.086, 2);
}

TEST(SampleLoop, SilentWithoutDriverCardOrSample) {
  struct Case {
    const char* what;
    std::vector<std::string> data;
    bool card;
    uint16_t driver_port;
    uint8_t voctest;
    bool soundblaster;
  };
  for (const Case& c :
       {Case{"no driver", NO_DRIVER, true, 0, 4, false},
        Case{"driver set to 0x240", NO_DRIVER, true, 0x240, drv::START_NO_CARD, false},
        Case{"no sound card", ALL_DATA, false, 0, drv::START_NO_CARD, false},
        Case{"no sample", {"triluxor.fnt", "triluxor.3dd", "CT-VOICE.DRV"}, true, 0, 0, true}}) {
    LoopRun r(10, c.data, c.card);
    if (c.driver_port) write_file(r.path("CT-VOICE.DRV"), drv::make_image(c.driver_port));
    ASSERT_EQ(r.run.run(), 0) << c.what;
    EXPECT_EQ(VOCTEST, c.voctest) << c.what;
    EXPECT_EQ(SOUNDBLASTER, c.soundblaster) << c.what;
    EXPECT_FALSE(SAMPLELOADED) << c.what;
    EXPECT_EQ(r.seen.outputs.back(), 0u) << c.what;
    EXPECT_TRUE(VOCMEM.nil()) << c.what << ": the sample file was never loaded";
  }
}

TEST(SampleLoop, EscLeavesTheSampleRunningUntilTheExitProcedure) {
  LoopRun r(30, ALL_DATA);
  ASSERT_EQ(r.run.run(), 0);
  EXPECT_NE(r.seen.status.back(), 0) << "still playing in the last frame";
  const auto f = functions_called();
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f[f.size() - 2], drv::OUTPUT);
  EXPECT_EQ(f.back(), drv::UNINSTALL);
  EXPECT_FALSE(drv::installed());
  EXPECT_EQ(VOICESTATUSWORD, 0);
}

}  // namespace
