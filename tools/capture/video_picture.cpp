/*
 * Converts a scanout to planar Y'CbCr in two passes: each source pixel is converted once, then the
 * output planes sample those results, luma per pixel and chroma per 2 x 2 block.
 */
#include "tools/capture/video_picture.h"

#include <cmath>
#include <vector>

#include "platform/hardware/vga.h"

namespace {

struct Yuv {
  double y, cb, cr;  // Y' 16..235, Cb and Cr 16..240
};

// BT.709: Y' = 0.2126 R' + 0.7152 G' + 0.0722 B', scaled to limited range.
Yuv to_yuv(uint32_t rgb) {
  const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0,
               b = (rgb & 0xFF) / 255.0;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  // The divisors are 2 * (1 - 0.0722) and 2 * (1 - 0.2126), which bring the differences to
  // -0.5..0.5. Pure blue gives Cb = 128 + 112 = 240.
  return {16 + 219 * y, 128 + 224 * (b - y) / 1.8556, 128 + 224 * (r - y) / 1.5748};
}

uint8_t to_byte(double v) { return static_cast<uint8_t>(std::lround(v)); }

}  // namespace

void scanout_to_yuv420(const uint32_t* scanout, const YuvPlanes& out) {
  constexpr int W = pc::SCREEN_W, LINES = pc::SCAN_LINES;
  std::vector<Yuv> pixels(W * LINES);
  for (int i = 0; i < W * LINES; ++i) pixels[i] = to_yuv(scanout[i]);
  auto source = [&](int x, int y) -> const Yuv& {
    return pixels[(y * LINES / out.height) * W + x * W / out.width];
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.plane[0][y * out.stride[0] + x] = to_byte(source(x, y).y);
  // Each chroma sample is the mean of the four screen pixels it covers.
  for (int y = 0; y < out.height / 2; ++y)
    for (int x = 0; x < out.width / 2; ++x) {
      double cb = 0, cr = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const Yuv& p = source(2 * x + dx, 2 * y + dy);
          cb += p.cb;
          cr += p.cr;
        }
      out.plane[1][y * out.stride[1] + x] = to_byte(cb / 4);
      out.plane[2][y * out.stride[2] + x] = to_byte(cr / 4);
    }
}
