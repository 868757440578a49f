// The starfield: start positions from the program's generator, projection, renewal at the
// edges and at distance 0, and the stars left alone while only twenty are in use.
#include <gtest/gtest.h>

#include "demo/state.h"
#include "effects/random.h"
#include "effects/stars.h"
#include "platform/hardware/memory.h"
#include "platform/hosts/host/host_headless.h"
#include "tests/demo/effects_fixture.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;

uint8_t pixel(int x, int y) { return pc::video()[y * 320 + x]; }

int lit_pixels() {
  int n = 0;
  for (int k = 0; k < 64000; ++k) n += pc::video()[k] != 0;
  return n;
}

struct Stars : effects_fixture::PoweredOn {
  void SetUp() override {
    PoweredOn::SetUp();
    STARNO = 1;
  }
  // Star 1 moving at once from the given place.
  void put_star(int16_t x, int16_t z, int16_t distance) {
    STARX[1] = x;
    STARZ[1] = z;
    STARY[1] = distance;
    STARSTART[1] = 0;
  }
};

TEST_F(Stars, FirstPlacesFromSeedZero) {
  INITCOORDSSTARS(1);
  INITCOORDSSTARS(2);
  EXPECT_EQ(STARX[1], -30);
  EXPECT_EQ(STARZ[1], 13);
  EXPECT_EQ(STARX[2], -26);
  EXPECT_EQ(STARZ[2], 9);
  EXPECT_EQ(STARY[1], 300);
  EXPECT_EQ(STARSTART[1], 1);
  EXPECT_EQ(STARSTART[2], 2);
  NEWCOORDSSTARS(2);
  EXPECT_EQ(STARSTART[2], 0);
  EXPECT_EQ(STARY[2], 300);
}

TEST_F(Stars, ProjectionAndColour) {
  struct Case {
    int16_t x, z, distance;
    bool motion;
    int32_t xm, ym;
    int col, row, colour;
  } cases[] = {
      {-30, 13, 300, false, 0, 0, 100, 113, 16},
      {-30, 13, 150, false, 0, 0, 40, 126, 24},
      {0, 0, 5, false, 0, 0, 160, 100, 31},
      {7, -3, 100, false, 0, 0, 202, 91, 26},       // 2100/100 = 21 -> 2*21+160
      {-7, 3, 40, false, 0, 0, 56, 122, 29},        // -52.5 and 22.5 truncate toward zero
      {10, 10, 300, true, 165, 106, 175, 104, 16},  // around (320-XM, 200-YM)
      {-20, -21, 75, false, 0, 0, 0, 16, 28},       // column 0 and row 16 still drawn
  };
  for (const auto& c : cases) {
    SetUp();
    put_star(c.x, c.z, c.distance);
    STARFIELDMOTION = c.motion;
    XM = c.xm;
    YM = c.ym;
    STARSTEP();
    EXPECT_EQ(STARXS[1], c.col) << c.x << "," << c.z << " at " << c.distance;
    EXPECT_EQ(STARYS[1], c.row) << c.x << "," << c.z << " at " << c.distance;
    EXPECT_EQ(pixel(c.col, c.row), c.colour);
    EXPECT_EQ(STARY[1], c.distance - 5);
    EXPECT_EQ(lit_pixels(), 1);
  }
}

TEST_F(Stars, RenewedInsteadOfDrawnOutsideTheDrawingArea) {
  struct Case {
    int16_t x, z, distance;
  } cases[] = {
      {0, -17, 60},  // row 15
      {0, 17, 25},   // row 304
      {16, 0, 60},   // column 320
      {-27, 0, 50},  // column -2
      {5, 5, 0},     // distance 0: no division, column -1
  };
  for (const auto& c : cases) {
    SetUp();
    put_star(c.x, c.z, c.distance);
    STARXS[1] = 150;  // last drawn place, to be erased
    STARYS[1] = 150;
    pc::video()[150 * 320 + 150] = 20;
    const uint32_t seed = RANDSEED;
    STARSTEP();
    EXPECT_EQ(lit_pixels(), 0) << c.x << "," << c.z << " at " << c.distance;
    EXPECT_EQ(STARY[1], 300);
    EXPECT_EQ(STARSTART[1], 0);
    EXPECT_NE(RANDSEED, seed) << "new coordinates drawn";
  }
  EXPECT_EQ(STARXS[1], -1);
}

TEST_F(Stars, StraightAtTheCentreForSixtyFramesThenRenewed) {
  put_star(0, 0, 300);
  for (int frame = 0; frame < 60; ++frame) {
    STARSTEP();
    ASSERT_EQ(pixel(160, 100), 31 - (300 - 5 * frame) / 20) << "frame " << frame;
    ASSERT_EQ(lit_pixels(), 1);
  }
  STARSTEP();
  EXPECT_EQ(lit_pixels(), 0);
  EXPECT_EQ(STARXS[1], -1);
  EXPECT_EQ(STARY[1], 300);
}

TEST_F(Stars, WaitingStarsCountDownAndStartOnePerFrame) {
  STARNO = 40;
  for (STARI = 1; STARI <= 40; ++STARI) INITCOORDSSTARS(STARI);
  for (int frame = 1; frame <= 41; ++frame) {
    STARSTEP();
    if (frame <= 40) {
      EXPECT_EQ(STARSTART[frame], 0);
      EXPECT_EQ(STARY[frame], 300) << "star " << frame << " moves from the next frame on";
    }
    if (frame < 40) {
      EXPECT_EQ(STARSTART[frame + 1], 1);
    }
  }
  EXPECT_EQ(STARY[40], 295) << "star 40 is first drawn in frame 41";
  EXPECT_EQ(STARY[41], 0) << "stars beyond 40 are never placed";
}

TEST_F(Stars, OnlyTwentyInUseLeaveTheOthersAlone) {
  STARNO = 20;
  for (int s = 1; s <= 20; ++s) STARSTART[s] = 100;  // waiting: no draws, no pixels
  for (int s = 21; s <= 40; ++s) {                   // would be renewed or drawn at once
    STARX[s] = 1;
    STARY[s] = static_cast<int16_t>(s % 2 ? 0 : 200);
    STARXS[s] = 60;
    STARYS[s] = static_cast<int16_t>(30 + s);
    pc::video()[(30 + s) * 320 + 60] = 25;  // its last pixel, which is not erased
  }
  const ProgramData before = G;
  for (int frame = 0; frame < 5; ++frame) STARSTEP();
  EXPECT_EQ(RANDSEED, 0u);
  for (int s = 21; s <= 40; ++s) {
    EXPECT_EQ(STARY[s], before.STARY[s]);
    EXPECT_EQ(STARXS[s], before.STARXS[s]);
    EXPECT_EQ(pixel(60, 30 + s), 25);
  }
  EXPECT_EQ(STARSTART[20], 95);
}

// In the running demo the first star appears in frame 2 at its seed-0 place.
TEST(StarsInTheDemo, FirstStarDrawnInTheSecondFrame) {
  testing_support::DemoRun run;
  const effects_fixture::DataDir data(3);
  run.dir = data.path;
  run.frames = 4;
  std::vector<std::vector<uint8_t>> area;  // drawing area after each frame
  run.on_frame = [&](long) { area.emplace_back(pc::video() + 5120, pc::video() + 64000); };
  ASSERT_EQ(run.run(), 0);
  auto lit = [&](int k) { return 64000 - 5120 - std::count(area[k].begin(), area[k].end(), 0); };
  EXPECT_EQ(lit(1), 0) << "after frame 1";
  EXPECT_EQ(lit(2), 1) << "after frame 2";
  EXPECT_EQ(area[2][(113 - 16) * 320 + 100], 16);
  EXPECT_EQ(lit(3), 2);
}

}  // namespace
