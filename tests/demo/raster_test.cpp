// Clipped pixels, spans and lines, and the clear of the drawing area.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "platform/hardware/memory.h"
#include "raster/raster.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;
using Pixels = std::set<std::pair<int, int>>;

// Draws into the emulated video memory and compares the non-zero bytes with the expected pixels.
// The drawing area is rows 16 to 199 of a 320-pixel-wide screen, bytes 5120 to 63999. Tests with
// several cases clear the memory before each one, since set_pixels reports everything still there.
class Raster : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::power_on(host); }
  uint8_t* vmem() { return pc::video(); }
  Pixels set_pixels() {
    Pixels p;
    // Scans all 64K and not just the 64000 visible bytes, so a write below the screen shows up as
    // row 200 or more.
    for (int off = 0; off < 65536; ++off)
      if (vmem()[off]) p.insert({off % 320, off / 320});
    return p;
  }
  pc::HeadlessHost host;
};

TEST_F(Raster, PlotClipsToTheDrawingArea) {
  PLOT13(0, 16, 1);
  PLOT13(319, 199, 2);
  // Each point lies one step outside an edge. Unclipped, (320, 100) would land at offset 32320 and
  // appear as column 0 of row 101.
  for (auto [x, y] :
       std::vector<std::pair<int16_t, int16_t>>{{0, 15}, {0, 200}, {-1, 100}, {320, 100}})
    PLOT13(x, y, 9);
  EXPECT_EQ(set_pixels(), (Pixels{{0, 16}, {319, 199}}));
}

TEST_F(Raster, SpansClampAndIgnoreOrder) {
  struct Case {
    int16_t x0, x1, y;
    int first, last;  // filled columns, first > last for none
  };
  // Ends are clamped to columns 0 to 319 and may come in either order. A span wholly outside draws
  // nothing, not even a pixel at the edge.
  for (const Case c : {Case{-50, 50, 100, 0, 50}, Case{50, -50, 100, 0, 50},
                       Case{300, 400, 100, 300, 319}, Case{400, 500, 100, 1, 0},
                       Case{-5, -1, 100, 1, 0}, Case{0, 10, 15, 1, 0}, Case{0, 10, 200, 1, 0}}) {
    std::memset(vmem(), 0, 65536);
    LINEHOR256(c.x0, c.x1, c.y, 7);
    Pixels want;
    for (int x = c.first; x <= c.last; ++x) want.insert({x, c.y});
    EXPECT_EQ(set_pixels(), want) << c.x0 << ".." << c.x1 << " row " << c.y;
  }
}

TEST_F(Raster, LinesPlotTheSteppedPixels) {
  struct Case {
    int16_t x0, y0, x1, y1;
    Pixels want;
  };
  // The longer axis gets one pixel per step: six columns for the first line, six rows for the
  // second. The vertical lines from row 10 to 20 keep only rows 16 to 20, in both directions.
  const std::vector<Case> cases = {
      {0, 20, 5, 22, {{0, 20}, {1, 20}, {2, 21}, {3, 21}, {4, 21}, {5, 22}}},
      {0, 20, 2, 25, {{0, 20}, {0, 21}, {1, 22}, {1, 23}, {1, 24}, {2, 25}}},
      {10, 30, 4, 27, {{10, 30}, {9, 30}, {8, 29}, {7, 29}, {6, 28}, {5, 28}, {4, 27}}},
      {0, 20, 2, 22, {{0, 20}, {1, 21}, {2, 22}}},
      {7, 40, 7, 40, {{7, 40}}},
      // Diagonal neighbours: the start pixel and its neighbour along x, as the original draws.
      {50, 50, 51, 51, {{50, 50}, {51, 50}}},
      {5, 10, 5, 20, {{5, 16}, {5, 17}, {5, 18}, {5, 19}, {5, 20}}},
      {5, 20, 5, 10, {{5, 16}, {5, 17}, {5, 18}, {5, 19}, {5, 20}}},
      {30,
       60,
       20,
       60,
       {{20, 60},
        {21, 60},
        {22, 60},
        {23, 60},
        {24, 60},
        {25, 60},
        {26, 60},
        {27, 60},
        {28, 60},
        {29, 60},
        {30, 60}}},
  };
  for (const auto& c : cases) {
    std::memset(vmem(), 0, 65536);
    // The colour is wider than a byte on purpose: only the low byte, 5, may reach the memory.
    LINE256(c.x0, c.y0, c.x1, c.y1, 0x105);
    EXPECT_EQ(set_pixels(), c.want) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(vmem()[c.want.begin()->second * 320 + c.want.begin()->first], 5)
        << "low byte of colour";
    LINE256(c.x0, c.y0, c.x1, c.y1, 0);
    EXPECT_TRUE(set_pixels().empty()) << "colour 0 erases exactly what was drawn";
  }
}

TEST_F(Raster, WildEndPointsNeverWriteOutsideTheDrawingArea) {
  // Fills the 16 rows above the area and the 1536 bytes after row 199 with a value that neither
  // line colour uses, so a stray write is noticed.
  std::memset(vmem(), 0xAA, 5120);
  std::memset(vmem() + 64000, 0xAA, 1536);
  // The extremes give differences up to 65535, from -32768 to 32767, which do not fit in 16 bits.
  const int16_t ends[] = {-32768, -20000, -1, 0, 100, 319, 20000, 32767};
  for (int16_t x0 : ends)
    for (int16_t y1 : ends) {
      LINE256(x0, -32768, 32767, y1, 3);
      LINE256(x0, 150, x0, y1, 4);
    }
  for (int i = 0; i < 5120; ++i) ASSERT_EQ(vmem()[i], 0xAA) << i;
  for (int i = 64000; i < 65536; ++i) ASSERT_EQ(vmem()[i], 0xAA) << i;
}

TEST_F(Raster, ClearLeavesTheTopSixteenRows) {
  std::memset(vmem(), 9, 65536);
  CLEARSCREEN3D();
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(vmem()[i], (i < 5120 || i >= 64000) ? 9 : 0) << i;
}

}  // namespace
