// Sine tables, rotation, projection, drawing and the object step with its animation.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "demo/state.h"
#include "objects/object3d.h"
#include "platform/hardware/memory.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;

// Tests the 3D path stage by stage and then as a whole. load stores object 1 and copies it, scaled
// by 128, into XYZB[1]; ROTATE3D carries the points through XYZB[2] and XYZB[3] to XYZB[4], and
// TRANSFORM3D projects these to SX and SY. OBJECTSTEP runs the full frame: erase, angles, wing
// animation, drawing. All of it works on globals, so the fixture resets them before every test and
// fixes zoom and centre, on which the expected pixels depend.
struct Object3D : ::testing::Test {
  pc::HeadlessHost host;
  void SetUp() override {
    testing_support::power_on(host);
    state_reset();
    INITVAR3D();
    ZOOMX = ZOOMY = 8;
    XM = 160;
    YM = 100;
    CUROBJECT = 1;
    COLORSCROLL = true;
  }
  // Object 1 as a list of points and edges, loaded into the working array.
  void load(const std::vector<std::array<int32_t, 3>>& pts,
            const std::vector<std::array<int16_t, 2>>& edges = {}) {
    POINTS[1] = static_cast<int16_t>(pts.size());
    // The object arrays count from 1, the vectors from 0, hence the + 1 on each index.
    for (size_t p = 0; p < pts.size(); ++p)
      for (int k = 0; k < 3; ++k) XYZ[1][p + 1][k + 1] = pts[p][k];
    LINES[1] = static_cast<int16_t>(edges.size());
    for (size_t l = 0; l < edges.size(); ++l)
      for (int k = 0; k < 2; ++k) LCON[1][l + 1][k + 1] = edges[l][k];
    // Has to come last: it fills the working array from what was just stored, for the object in
    // CUROBJECT.
    INITCUROBJECT3D();
  }
  uint8_t at(int x, int y) { return pc::video()[y * 320 + x]; }
};

TEST_F(Object3D, TablesHoldTheFixedEntriesAndTruncate) {
  // These entries do not follow plain truncation: the peak is 16383, not 16384, and a half is 8192
  // for sine 30 but 8191 for cosine 60.
  const int16_t fixed[12][3] = {{0, 0, 16383},    {30, 8192, 14188},    {60, 14188, 8191},
                                {90, 16383, 0},   {120, 14188, -8192},  {150, 8192, -14188},
                                {180, 0, -16383}, {210, -8191, -14188}, {240, -14188, -8191},
                                {270, -16383, 0}, {300, -14188, 8192},  {330, -8191, 14188}};
  for (auto& f : fixed) {
    EXPECT_EQ(SINUS[f[0]], f[1]) << f[0];
    EXPECT_EQ(COSINUS[f[0]], f[2]) << f[0];
  }
  // Fractions are cut towards zero: sine 5 times 16384 is 1427.96 and gives 1427, and 185 degrees
  // gives -1427, not -1428.
  const int16_t truncated[][2] = {{5, 1427},     {6, 1712}, {80, 16135}, {185, -1427},
                                  {260, -16135}, {1, 285},  {359, -285}};
  for (auto& t : truncated) EXPECT_EQ(SINUS[t[0]], t[1]) << t[0];
  EXPECT_EQ(COSINUS[1], 16381);
  for (int g = 0; g < 360; ++g) {
    EXPECT_LE(SINUS[g], 16383);
    EXPECT_GE(SINUS[g], -16383);
  }
}

TEST_F(Object3D, RotationAndProjectionExamples) {
  struct Case {
    int32_t x, y, z;
    int16_t xg, yg, zg;
    int32_t x4, y4, z4, sx, sy;
  } cases[] = {
      {100, 0, 0, 0, 0, 0, 12798, 0, 0, 209, 100},
      {-100, 0, 0, 0, 0, 0, -12798, 0, 0, 110, 100},
      {0, 100, 0, 0, 0, 0, 0, 12798, 0, 160, 149},
      {0, -100, 0, 0, 0, 0, 0, -12798, 0, 160, 50},
      {-1, -1, 0, 0, 0, 0, -126, -126, 0, 159, 99},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 160, 100},
      {0, 0, 100, 0, 0, 0, 0, 0, 12798, 160, 100},
      {30, 40, 50, 10, 20, 30, 7803, 2598, 3773, 199, 113},
      {100, 0, 0, 0, 0, 90, 0, -12798, 0, 160, 50},
      {100, 0, 0, 0, 90, 0, 0, 0, -12799, 160, 100},
  };
  // Worked example for x = 100: 12800 loses one in each of two passes and ends as 12798.
  // Projected, 12798 / 256 = 49.99 is rounded down to 49, so 209; -12798 gives -50, so 110.
  for (const auto& c : cases) {
    load({{c.x, c.y, c.z}});
    XGRAD = c.xg, YGRAD = c.yg, ZGRAD = c.zg;
    ROTATE3D();
    TRANSFORM3D();
    const auto& v = XYZB[4][1];
    EXPECT_EQ((std::array{v[1], v[2], v[3], SX[1], SY[1]}),
              (std::array{c.x4, c.y4, c.z4, c.sx, c.sy}))
        << "(" << c.x << "," << c.y << "," << c.z << ")";
  }
  load({{100, 0, 0}});
  XGRAD = YGRAD = ZGRAD = 0;
  ROTATE3D();
  EXPECT_EQ(XYZB[1][1][1], 12800);
  EXPECT_EQ(XYZB[2][1][1], 12800);
  EXPECT_EQ(XYZB[3][1][1], 12799) << "cosine 16383 shrinks each pass";
}

TEST_F(Object3D, ProjectionDivisorIsCutTo16BitsAndNeverZero) {
  const struct {
    int32_t x4, y4, z4, sx, sy;
  } cases[] = {
      {128, 256, 16300, 160 + 8150, 100 + 16300},   // ZDELTA 0 becomes 1
      {128, 0, 16300 - 65536, 160 + 8150, 100},     // wraps to 0 as well
      {2560, -2560, -50000, 160 + 213, 100 - 214},  // 66300 cut to 764
  };
  // Writes the last rotation stage directly, without load or ROTATE3D, to reach depths that matter
  // only for the divisor, which is 16300 - z4.
  POINTS[1] = 1;
  for (const auto& c : cases) {
    XYZB[4][1][1] = c.x4, XYZB[4][1][2] = c.y4, XYZB[4][1][3] = c.z4;
    // Third case: 2560 * 16300 / 764 / 256 = 213.35, which becomes 213 on the right but -214 for
    // the negative y, as it is rounded down.
    TRANSFORM3D();
    EXPECT_EQ(SX[1], c.sx) << c.z4;
    EXPECT_EQ(SY[1], c.sy) << c.z4;
  }
}

TEST_F(Object3D, AnglesStepAndWrapOnce) {
  // One wrap is enough because a step fits in 8 bits: 359 + 127 = 486 becomes 126, and 0 - 128
  // becomes 232.
  const struct {
    int8_t d;
    int16_t from, to;
  } cases[] = {{-128, 0, 232}, {127, 359, 126}, {2, 358, 0},
               {-3, 1, 358},   {0, 359, 359},   {5, 100, 105}};
  for (const auto& c : cases) {
    load({});  // no points, no edges: nothing is drawn, the angles still move
    XGRAD = YGRAD = ZGRAD = c.from;
    DXGRAD = DYGRAD = DZGRAD = c.d;
    // The wing angle moves by 20 whatever the object: 340 + 20 wraps to 0.
    SGRAD = 340;
    OBJECTSTEP();
    EXPECT_EQ(XGRAD, c.to) << int(c.d) << " from " << c.from;
    EXPECT_EQ(YGRAD, c.to);
    EXPECT_EQ(ZGRAD, c.to);
    EXPECT_EQ(SGRAD, 0);
  }
  for (int k = 16 * 320; k < 64000; ++k) ASSERT_EQ(pc::video()[k], 0);
}

TEST_F(Object3D, Object3FlapsItsWingsFromTheStore) {
  std::vector<std::array<int32_t, 3>> pts;
  for (int p = 1; p <= 11; ++p) pts.push_back({p, 10 * p, -p});
  load(pts);
  for (int p = 1; p <= 11; ++p)
    for (int k = 1; k <= 3; ++k) XYZ[3][p][k] = XYZ[1][p][k];
  POINTS[3] = 11;
  CUROBJECT = 3;
  INITCUROBJECT3D();
  // The step adds 20 first, so 60 uses sine 80 = 16135: a quarter is 4033 for the tips, an eighth
  // 2016 for the inner points, and the tips get a further -2048. Repeating the first case proves
  // that offsets are taken from the stored points and do not add up.
  const struct {
    int16_t before;
    int32_t tip, inner;
  } cases[] = {{60, -4033 - 2048, -2016}, {240, 4033 - 2048, 2016}, {60, -4033 - 2048, -2016}};
  for (const auto& c : cases) {
    SGRAD = c.before;
    OBJECTSTEP();
    for (int p = 1; p <= 11; ++p) {
      const bool tip = p == 8 || p == 9, inner = p == 6 || p == 7 || p == 10 || p == 11;
      const int32_t dy = tip ? c.tip : inner ? c.inner : 0;
      EXPECT_EQ(XYZB[1][p][2], 10 * p * 128 + dy) << "point " << p << " at " << SGRAD;
      EXPECT_EQ(XYZB[1][p][1], p * 128);
      EXPECT_EQ(XYZB[1][p][3], -p * 128);
    }
  }
  CUROBJECT = 1;
  load(pts);
  SGRAD = 60;
  OBJECTSTEP();
  EXPECT_EQ(XYZB[1][8][2], 80 * 128) << "no other object is animated";
}

TEST_F(Object3D, StepErasesTheLastDrawingThenDrawsInItsColour) {
  load({{-20, 0, 0}, {20, 0, 0}}, {{1, 2}});
  pc::video()[150 * 320 + 10] = 20;         // a star elsewhere
  // Stale end points placed on the star: an erase in the first step would wipe it.
  SX[1] = SX[2] = 10, SY[1] = SY[2] = 150;  // no erase before the first drawing
  DXGRAD = DYGRAD = DZGRAD = 0;
  OBJECTSTEP();
  EXPECT_EQ(at(10, 150), 20);
  EXPECT_EQ(SX[1], 150);
  // The points at -20 and 20 land at 150 and 169, not 170, since 9.99 is rounded down.
  EXPECT_EQ(SX[2], 169);
  for (int x = 150; x <= 169; ++x) EXPECT_EQ(at(x, 100), 32) << x;

  COLORSCROLL = false;
  // With the scroll off, the colour is 32 + COLORI, here 54.
  COLORI = 22;
  // Moving the centre separates the old line in row 100, which must vanish, from the new one in
  // row 120.
  YM = 120;
  OBJECTSTEP();
  for (int x = 150; x <= 169; ++x) {
    EXPECT_EQ(at(x, 100), 0) << x;
    EXPECT_EQ(at(x, 120), 54) << x;
  }
  EXPECT_EQ(at(10, 150), 20) << "the erase touches only the object's own pixels";
}

}  // namespace
