// Colour rolling: the rotation of entries 32..54, its rate with the object off and on,
// and entry 55 left alone.
#include <gtest/gtest.h>

#include <cstring>

#include "demo/state.h"
#include "effects/colors.h"
#include "effects/scroller.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host_headless.h"
#include "tests/demo/effects_fixture.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;
using pc::VGA_DEFAULT_PALETTE;

// Colour of DAC entry 32 + k after `rolls` rolls from the default palette.
std::array<uint8_t, 3> rolled(int k, int rolls) {
  return VGA_DEFAULT_PALETTE[32 + (k + rolls) % 23];
}

struct Colors : effects_fixture::PoweredOn {
  void SetUp() override {
    PoweredOn::SetUp();
    for (int k = 0; k < 256; ++k) pc::vga().dac[k] = VGA_DEFAULT_PALETTE[k];
    for (int k = 0; k < 23; ++k) std::memcpy(PALETTE[k], VGA_DEFAULT_PALETTE[32 + k].data(), 3);
  }
  void expect_rolls(int rolls) {
    for (int k = 0; k < 23; ++k) {
      EXPECT_EQ(pc::vga().dac[32 + k], rolled(k, rolls)) << "entry " << 32 + k;
      EXPECT_EQ(std::memcmp(PALETTE[k], rolled(k, rolls).data(), 3), 0);
    }
    EXPECT_EQ(pc::vga().dac[55], VGA_DEFAULT_PALETTE[55]);
    EXPECT_EQ(pc::vga().dac[31], VGA_DEFAULT_PALETTE[31]);
  }
};

TEST_F(Colors, OneRollMovesEachColourDownOneEntry) {
  SCROLLCOLOR();
  EXPECT_EQ(pc::vga().dac[32], VGA_DEFAULT_PALETTE[33]);
  EXPECT_EQ(pc::vga().dac[54], VGA_DEFAULT_PALETTE[32]);
  expect_rolls(1);
  EXPECT_EQ(host.retraces, 1u);
}

// A frame's rolling with the split step after it, which flips SINUSFLAG.
TEST_F(Colors, RateFollowsTheObjectAndTheFlag) {
  struct Case {
    bool object_on;
    int frames, rolls;
  } cases[] = {{false, 1, 1}, {false, 2, 1}, {false, 23, 12}, {false, 46, 23},
               {true, 1, 1},  {true, 2, 2},  {true, 23, 23},  {true, 30, 30}};
  for (const auto& c : cases) {
    SetUp();
    D3ON = c.object_on;
    const uint64_t waits = host.retraces;
    for (int f = 0; f < c.frames; ++f) {
      SCROLLCOLOR();
      SCROLLBOUNCESTEP();
    }
    expect_rolls(c.rolls % 23);
    EXPECT_EQ(host.retraces - waits, static_cast<uint64_t>(c.frames)) << "one wait per frame";
  }
}

TEST_F(Colors, ObjectSwitchedOnBetweenTwoFramesRollsInBoth) {
  SCROLLCOLOR();
  SCROLLBOUNCESTEP();
  D3ON = true;
  SCROLLCOLOR();
  expect_rolls(2);
}

// In the running demo the DAC a frame's record shows holds the rolls of the frames before.
TEST(ColorsInTheDemo, RollsEverySecondFrameWithTheObjectOff) {
  testing_support::DemoRun run;
  const effects_fixture::DataDir data(3);
  run.dir = data.path;
  run.frames = 50;
  run.on_frame = [&](long f) {
    const int rolls = static_cast<int>(f / 2);  // frames 1, 3, 5, ... before this one
    for (int k = 0; k < 23; ++k) EXPECT_EQ(pc::vga().dac[32 + k], rolled(k, rolls % 23)) << f;
    EXPECT_EQ(pc::vga().dac[55], VGA_DEFAULT_PALETTE[55]);
  };
  ASSERT_EQ(run.run(), 0);
}

}  // namespace
