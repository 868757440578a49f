/*
 * Resamples by area: an output row covers 5/6 of a scan line, so it blends at most two lines,
 * weighted by their overlap with it.
 */
#include "platform/hosts/files/display_image.h"

#include <algorithm>

#include "platform/hardware/vga.h"

std::vector<uint8_t> scale_scanout(const uint32_t* src) {
  std::vector<uint8_t> rows(DISPLAY_IMAGE_W * DISPLAY_IMAGE_H * 3);
  for (int y = 0; y < DISPLAY_IMAGE_H; ++y) {
    const double top = y * double{pc::SCAN_LINES} / DISPLAY_IMAGE_H;
    const double bottom = (y + 1) * double{pc::SCAN_LINES} / DISPLAY_IMAGE_H;
    uint8_t* out = rows.data() + y * DISPLAY_IMAGE_W * 3;
    for (int x = 0; x < pc::SCREEN_W; ++x, out += 6) {
      double acc[3] = {0, 0, 0};
      for (int s = static_cast<int>(top); s < bottom && s < pc::SCAN_LINES; ++s) {
        const double w = std::min<double>(s + 1, bottom) - std::max<double>(s, top);
        const uint32_t p = src[s * pc::SCREEN_W + x];
        acc[0] += w * ((p >> 16) & 0xFF);
        acc[1] += w * ((p >> 8) & 0xFF);
        acc[2] += w * (p & 0xFF);
      }
      for (int c = 0; c < 3; ++c)
        out[c] = out[c + 3] = static_cast<uint8_t>(acc[c] / (bottom - top) + 0.5);
    }
  }
  return rows;
}
