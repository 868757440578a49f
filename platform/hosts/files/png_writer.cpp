#include "platform/hosts/files/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

namespace {

// libpng's own handler would print its message; the caller names the file instead.
[[noreturn]] void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

bool write_png(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error,
                                            on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    const int e = errno ? errno : EIO;
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    errno = e;
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rgb.data() + size_t{3} * w * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  const int e = errno;
  const bool closed = std::fclose(f) == 0;
  if (!flushed) errno = e;
  return flushed && closed;
}
