// The fireworks state machine: launch, rise under gravity, burst set-up with its random
// draws, the burst with its 16-frame trails, and its end when every eraser is outside.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "demo/state.h"
#include "effects/fireworks.h"
#include "effects/random.h"
#include "platform/hardware/memory.h"
#include "platform/hosts/host/host_headless.h"
#include "tests/demo/effects_fixture.h"

namespace {

using namespace DEMO_NS;

// The generator as the program documents it, to predict a burst's particles.
struct Lcg {
  uint32_t seed;
  uint16_t next(uint16_t n) {
    // Unsigned arithmetic wraps modulo 2^32. From seed 0 the first step gives 1, whose high word
    // is 0, so the first draw is 0 for any n; the next seed is 0x08088406, whose high word 2056
    // gives 8 for n = 16.
    seed = seed * 0x08088405u + 1u;
    return static_cast<uint16_t>((seed >> 16) % n);
  }
};

// Returns (column, row) pairs, so byte 643 becomes (3, 2); a set lets whole screens be compared
// whatever the drawing order.
std::set<std::pair<int, int>> lit_pixels() {
  std::set<std::pair<int, int>> lit;
  for (int k = 0; k < 64000; ++k)
    if (pc::video()[k]) lit.insert({k % 320, k / 320});
  return lit;
}

struct Fireworks : effects_fixture::PoweredOn {
  Particle& head() { return PARTS[0][0]; }
};

TEST_F(Fireworks, LaunchDrawsNothingAndTheFirstTrailStartsAtTheBottom) {
  HANDLEEXPLOSIONS();
  EXPECT_EQ(EXPLOSIONSTATE, 1);
  EXPECT_TRUE(lit_pixels().empty());
  EXPECT_EQ(head().X, 160);
  EXPECT_EQ(head().Y, 200);
  EXPECT_GE(head().DX, -3);
  EXPECT_LE(head().DX, 3);
  EXPECT_GE(head().DY, -13);
  EXPECT_LE(head().DY, -11);
  HANDLEEXPLOSIONS();
  const auto lit = lit_pixels();
  ASSERT_FALSE(lit.empty());
  EXPECT_TRUE(lit.count({head().X, head().Y}));
  for (auto [x, y] : lit) {
    EXPECT_EQ(pc::video()[y * 320 + x], 32);
    // The rocket is still rising, so no trail pixel may lie above its head.
    EXPECT_GE(y, head().Y);
  }
}

// The rows follow from gravity adding 1 to DY every second frame. From -11 the rocket moves by -11
// once, by -10 to 5 twice each and by 6 once: 34 frames, and 200 - 11 - 110 + 30 + 6 = 115. The
// peak is 200 - 11 - 110 = 79, and the column is 160 + 34 * DX.
TEST_F(Fireworks, RocketBurstsWhenFallingWithSix) {
  struct Case {
    int8_t dx, dy;
    int frames, burst_row, peak_row, burst_col;
  } cases[] = {
      {0, -11, 34, 115, 79, 160}, {0, -12, 36, 92, 56, 160},  {0, -13, 38, 67, 31, 160},
      {3, -13, 38, 67, 31, 274},  {-3, -11, 34, 115, 79, 58},
  };
  for (const auto& c : cases) {
    SetUp();
    HANDLEEXPLOSIONS();
    // Set after the launch call, which chooses its own speed and would overwrite these values.
    head().DX = c.dx;
    head().DY = c.dy;
    int frames = 0, peak = 200;
    // The limit of 100 frames ends the loop if the burst never comes; the frame count below then
    // fails.
    while (EXPLOSIONSTATE == 1 && frames < 100) {
      HANDLEEXPLOSIONS();
      ++frames;
      peak = std::min(peak, int{head().Y});
    }
    EXPECT_EQ(frames, c.frames) << "start DY " << int{c.dy};
    EXPECT_EQ(head().Y, c.burst_row);
    EXPECT_EQ(peak, c.peak_row);
    EXPECT_EQ(head().X, c.burst_col);
    EXPECT_EQ(head().DY, 6);
    HANDLEEXPLOSIONS();  // burst set-up erases the last trail
    EXPECT_TRUE(lit_pixels().empty());
    EXPECT_EQ(EXPLOSIONSTATE, 3);
    EXPECT_EQ(ORIGIN.X, c.burst_col);
    EXPECT_EQ(ORIGIN.Y, c.burst_row);
  }
}

TEST_F(Fireworks, BurstSetUpDrawsInItsOrderAndNeverKeepsDxZero) {
  bool saw_zero = false;
  for (uint32_t seed : {0u, 1u, 77u, 1234u, 99999u, 0xDEADBEEFu}) {
    SetUp();
    EXPLOSIONSTATE = 2;
    head().X = 123;
    head().Y = 90;
    RANDSEED = seed;
    Lcg lcg{seed};
    HANDLEEXPLOSIONS();
    // The value of this draw is not checked, but the draw must be made here, or all later
    // predictions would be one draw out.
    lcg.next(24);
    ASSERT_EQ(NOOFPARTS, lcg.next(16) + 16);
    // The bound is inclusive: NOOFPARTS is the last index, so 17 to 32 particles are set up.
    for (int i = 0; i <= NOOFPARTS; ++i) {
      int dx = lcg.next(7) - 3;
      const int dy = lcg.next(14) - 7;
      saw_zero |= dx == 0;
      // The replacement costs no extra draw, so the sequence stays in step.
      if (dx == 0) dx = 1;
      EXPECT_EQ(PARTS[0][i].DX, dx) << "seed " << seed << " particle " << i;
      EXPECT_EQ(PARTS[0][i].DY, dy);
      EXPECT_EQ(PARTS[0][i].X, 123);
      EXPECT_EQ(PARTS[0][i].Y, 90);
      // Both sets must start equal, because PARTS[1] later retraces the path of PARTS[0] to erase
      // it.
      EXPECT_EQ(std::memcmp(&PARTS[0][i], &PARTS[1][i], sizeof(Particle)), 0);
    }
    // Equal seeds show that the set-up made exactly the predicted number of draws.
    EXPECT_EQ(RANDSEED, lcg.seed);
    EXPECT_EQ(DELAYCOUNTER, 16);
    EXPECT_EQ(EXPLOSIONSTATE, 3);
  }
  EXPECT_TRUE(saw_zero) << "no case exercised a DX of 0";
}

// A burst whose 17 particles all take one path (X strictly growing): each frame shows
// exactly the last 16 positions, the oldest erased 16 frames after it was drawn.
TEST_F(Fireworks, EveryParticleDragsSixteenPositions) {
  EXPLOSIONSTATE = 3;
  NOOFPARTS = 16;
  DELAYCOUNTER = COUNTERDEFAULT;
  INCFLAG = INCFLAGDEFAULT;
  for (int set = 0; set < 2; ++set)
    for (int i = 0; i <= 16; ++i) PARTS[set][i] = {50, 100, 2, -6};
  std::vector<std::pair<int, int>> path;
  for (int frame = 1; frame <= 40; ++frame) {
    HANDLEEXPLOSIONS();
    path.push_back({PARTS[0][0].X, PARTS[0][0].Y});
    std::set<std::pair<int, int>> expected;
    // Frame 20 expects path[4] to path[19]; before frame 16 the trail is shorter. Positions
    // outside rows 16..199 are not drawn.
    for (int k = std::max(0, frame - 16); k < frame; ++k)
      if (path[k].second >= 16 && path[k].second <= 199) expected.insert(path[k]);
    ASSERT_EQ(lit_pixels(), expected) << "frame " << frame;
    for (auto [x, y] : expected) EXPECT_EQ(pc::video()[y * 320 + x], 16 + 32);
  }
  EXPECT_EQ(EXPLOSIONSTATE, 3);
  EXPECT_EQ(path[1].second - path[0].second, -5) << "gravity from the second frame on";
}

TEST_F(Fireworks, BurstEndsOnlyWhenEveryEraserIsOutsideAtOnce) {
  // Particles 1..16 of the erasing set are outside below the screen; particle 0 decides.
  struct Case {
    uint16_t x, y;
    int8_t dx, dy;
    uint8_t next_state;
  } cases[] = {
      {100, 3, 1, -5, 0},   // leaves through the top: negative Y is outside
      {1, 100, -3, 0, 0},   // leaves through the left side
      {100, 100, 1, 0, 3},  // still inside
      {318, 100, 1, 0, 3},  // reaches column 319
      {319, 100, 1, 0, 0},  // column 320
      {100, 198, 1, 1, 3},  // reaches row 199
      {100, 198, 1, 2, 0},  // row 200
  };
  for (const auto& c : cases) {
    SetUp();
    EXPLOSIONSTATE = 3;
    NOOFPARTS = 16;
    // With no delay left, the erasing set moves in this very call.
    DELAYCOUNTER = 0;
    INCFLAG = INCFLAGDEFAULT;
    for (int i = 1; i <= 16; ++i) PARTS[1][i] = {100, 250, 1, 0};
    PARTS[1][0] = {c.x, c.y, c.dx, c.dy};
    // A negative result wraps to a large number: 3 - 5 becomes 65534, so the upper limits alone
    // also catch the top and left sides.
    const uint16_t x = pc::wrapu16(c.x + c.dx), y = pc::wrapu16(c.y + c.dy);
    // Lights the pixel the eraser is about to reach, so that its clearing can be seen.
    if (x <= 319 && y >= 16 && y <= 199) pc::video()[y * 320 + x] = 40;
    HANDLEEXPLOSIONS();
    EXPECT_EQ(EXPLOSIONSTATE, c.next_state)
        << c.x << "," << c.y << " by " << int{c.dx} << "," << int{c.dy};
    EXPECT_EQ(OUTOFBORDERS, c.next_state == 0 ? 17 : 16);
    if (x <= 319 && y >= 16 && y <= 199) {
      EXPECT_EQ(pc::video()[y * 320 + x], 0) << "erased";
    }
  }
}

TEST_F(Fireworks, NextRocketRightAfterABurst) {
  EXPLOSIONSTATE = 0;
  int launches = 0, frames = 0;
  uint8_t previous = 0;
  while (launches < 3 && frames < 2000) {
    HANDLEEXPLOSIONS();
    ++frames;
    // Only launches that follow a finished burst are counted, so the first rocket is not among the
    // three.
    if (previous == 3 && EXPLOSIONSTATE == 0) {
      HANDLEEXPLOSIONS();
      ++frames;
      EXPECT_EQ(EXPLOSIONSTATE, 1) << "the frame after the burst launches";
      ++launches;
    }
    previous = EXPLOSIONSTATE;
  }
  EXPECT_EQ(launches, 3);
}

}  // namespace
