#include "tools/capture/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "tools/capture/display_image.h"

// Writes what the display shows as a 640x480 RGB PNG.
void write_display_png(const std::string& path) {
  const std::vector<uint8_t> rows = display_image();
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
  png_set_IHDR(png, info, DISPLAY_IMAGE_W, DISPLAY_IMAGE_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < DISPLAY_IMAGE_H; ++y) png_write_row(png, rows.data() + y * DISPLAY_IMAGE_W * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}
