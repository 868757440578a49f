#include "tools/capture/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/vga.h"

namespace {
constexpr int OUT_W = 640, OUT_H = 480;
}

// Columns are doubled; the 400 scan lines are area-averaged onto 480 rows.
void write_display_png(const std::string& path) {
  std::vector<uint32_t> src(pc::SCREEN_W * pc::SCAN_LINES);
  pc::vga_scanout(src.data());
  std::vector<uint8_t> rows(OUT_W * OUT_H * 3);
  for (int y = 0; y < OUT_H; ++y) {
    const double top = y * 400.0 / OUT_H, bottom = (y + 1) * 400.0 / OUT_H;
    for (int x = 0; x < OUT_W; ++x) {
      double acc[3] = {0, 0, 0};
      for (int s = static_cast<int>(top); s < bottom && s < pc::SCAN_LINES; ++s) {
        const double w = std::min<double>(s + 1, bottom) - std::max<double>(s, top);
        const uint32_t p = src[s * pc::SCREEN_W + x / 2];
        acc[0] += w * ((p >> 16) & 0xFF);
        acc[1] += w * ((p >> 8) & 0xFF);
        acc[2] += w * (p & 0xFF);
      }
      for (int c = 0; c < 3; ++c)
        rows[(y * OUT_W + x) * 3 + c] = static_cast<uint8_t>(acc[c] / (bottom - top) + 0.5);
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, OUT_W, OUT_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < OUT_H; ++y) png_write_row(png, rows.data() + y * OUT_W * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}
