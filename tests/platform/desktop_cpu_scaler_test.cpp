// The picture the CPU scaler writes into a window: checked against a linear scale as OpenGL
// defines it (texel centres at half-integers, the two nearest texels either way mixed by
// distance, the edge texel past the edge), over the prescaled picture, inside the letterbox.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/hosts/desktop/window/cpu_scaler.h"

namespace pc::desktop {
namespace {

constexpr int W = 320, H = 400;

// Every pixel its own: red from the column, green from the scan line, blue from both.
std::vector<uint32_t> test_scanout() {
  std::vector<uint32_t> s(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      s[y * W + x] = uint32_t(x * 37 & 255) << 16 | uint32_t(y * 59 & 255) << 8 |
                     uint32_t((x * 7 + y * 13) & 255);
  return s;
}

// One channel of the linear scale of the n-times prescaled picture at output pixel i of n_out.
struct Sample {
  int a, b;
  double w;
};
Sample linear(int i, int n_out, int n_src, int k) {
  const double u = (i + 0.5) * n_src * k / n_out - 0.5;
  const int p = static_cast<int>(std::floor(std::max(u, 0.0)));
  const int last = n_src * k - 1;
  return {std::min(p, last) / k, std::min(p + 1, last) / k, std::max(u, 0.0) - p};
}

double channel(const std::vector<uint32_t>& s, int x, int y, int shift) {
  return (s[y * W + x] >> shift) & 255;
}

struct Size {
  int w, h, kx, ky;  // the output, and the whole factors that reach its picture
};
const Size SIZES[] = {{640, 480, 2, 2},  {1280, 1024, 4, 3}, {960, 720, 3, 2},
                      {1001, 700, 3, 2}, {333, 250, 2, 1},   {1920, 1080, 5, 3}};

TEST(CpuScaler, DrawsTheLinearScaleOfThePrescaledPictureInTheLetterbox) {
  const auto scanout = test_scanout();
  for (const Size& z : SIZES) {
    SCOPED_TRACE(testing::Message() << z.w << "x" << z.h);
    CpuScaler scaler;
    scaler.resize(z.w, z.h);
    const int pitch = z.w + 3;
    std::vector<uint32_t> out(size_t(pitch) * z.h, 0xDEADBEEF);
    scaler.scale(scanout.data(), out.data(), pitch);
    const Rect pic = letterbox_4_3(z.w, z.h);
    int wrong = 0;
    for (int y = 0; y < z.h && wrong < 3; ++y)
      for (int x = 0; x < z.w && wrong < 3; ++x) {
        const uint32_t got = out[size_t(y) * pitch + x];
        const bool inside = x >= pic.x && x < pic.x + pic.w && y >= pic.y && y < pic.y + pic.h;
        if (!inside) {
          if (got != 0 && ++wrong) ADD_FAILURE() << "bar pixel " << x << "," << y << " lit";
          continue;
        }
        const Sample c = linear(x - pic.x, pic.w, W, z.kx), r = linear(y - pic.y, pic.h, H, z.ky);
        for (int shift : {16, 8, 0}) {
          auto row = [&](int sy) {
            return channel(scanout, c.a, sy, shift) * (1 - c.w) +
                   channel(scanout, c.b, sy, shift) * c.w;
          };
          const double want = row(r.a) * (1 - r.w) + row(r.b) * r.w;
          // Weights in 256ths, as GPUs filter, and a rounding after each direction.
          if (std::abs(((got >> shift) & 255) - want) > 3 && ++wrong)
            ADD_FAILURE() << "pixel " << x << "," << y << " channel " << shift << ": "
                          << ((got >> shift) & 255) << ", want " << want;
        }
      }
    EXPECT_EQ(out[pitch - 1], 0xDEADBEEF) << "wrote past the row";
  }
}

// Where the width is a whole multiple of 320 every scan-line pixel is exactly that many
// columns, with no mixing; a sharp edge between scan lines is blended over one row at most.
TEST(CpuScaler, WholePixelColumnsAndRowsBlendedOverOneRowAtMost) {
  std::vector<uint32_t> s(W * H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      s[y * W + x] = (x % 2 ? 0xFFFFFFu : 0u) & (y < 201 ? 0xFFFFFF : 0xFF);
  for (const Size& z : {Size{640, 480, 2, 2}, Size{1280, 1024, 4, 3}, Size{960, 720, 3, 2},
                        Size{3200, 2400, 10, 6}}) {
    SCOPED_TRACE(testing::Message() << z.w << "x" << z.h);
    CpuScaler scaler;
    scaler.resize(z.w, z.h);
    std::vector<uint32_t> out(size_t(z.w) * z.h);
    scaler.scale(s.data(), out.data(), z.w);
    const Rect pic = letterbox_4_3(z.w, z.h);
    int mixed_rows = 0;
    for (int y = pic.y; y < pic.y + pic.h; ++y) {
      const uint32_t* row = out.data() + size_t(y) * z.w + pic.x;
      for (int x = 0; x < pic.w; ++x)
        ASSERT_EQ(row[x] & 0xFF, (x / z.kx) % 2 ? 0xFFu : 0u) << x << "," << y;
      const uint32_t lit = row[z.kx] >> 8;
      mixed_rows += lit != 0 && lit != 0xFFFF;
    }
    EXPECT_LE(mixed_rows, 1);
  }
}

TEST(CpuScaler, TapsOfTheLinearScale) {
  // 400 scan lines onto 240 rows: centres at 1/3, 2, 11/3, 16/3 ... of a scan line.
  const auto rows = CpuScaler::taps(240, H, 1);
  EXPECT_EQ(rows[0], (CpuScaler::Tap{0, 1, 85}));
  EXPECT_EQ(rows[1], (CpuScaler::Tap{2, 2, 0}));
  EXPECT_EQ(rows[2], (CpuScaler::Tap{3, 4, 170}));
  EXPECT_EQ(rows[239], (CpuScaler::Tap{398, 399, 170}));
  // 320 columns twice each onto 600: the first and last columns stay inside the picture.
  const auto cols = CpuScaler::taps(600, W, 2);
  EXPECT_EQ(cols[0], (CpuScaler::Tap{0, 0, 0}));
  EXPECT_EQ(cols[599], (CpuScaler::Tap{319, 319, 0}));
}

}  // namespace
}  // namespace pc::desktop
