/*
 * Encodes an RGB picture with libpng, whose bytes reach an OutputFile through on_write. Errors
 * inside libpng jump back to encode(), which frees its structures and returns false.
 */
#include "tools/capture/png_writer.h"

#include <png.h>

#include "tools/capture/display_image.h"
#include "tools/capture/output_file.h"

namespace {

// libpng reports through these: quietly, the reason is ours to give.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, size_t n) {
  // The callback returns nothing, so a failed write is raised with png_error, which ends in the
  // jump of on_error.
  if (!static_cast<OutputFile*>(png_get_io_ptr(png))->write(data, n)) png_error(png, "write");
}
void on_flush(png_structp) {}

bool encode(OutputFile& file, const std::vector<uint8_t>& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns again, nonzero, when a later libpng call fails, so this branch cleans up for
  // all the calls below.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, on_write, on_flush);
  png_set_IHDR(png, info, DISPLAY_IMAGE_W, DISPLAY_IMAGE_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // A row is 640 * 3 = 1920 bytes, so rgb must hold 480 * 1920 = 921,600.
  for (int y = 0; y < DISPLAY_IMAGE_H; ++y) png_write_row(png, rgb.data() + y * DISPLAY_IMAGE_W * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const std::vector<uint8_t>& rgb, std::string& error) {
  OutputFile file;
  const bool ok = file.open(path) && encode(file, rgb) && file.close();
  if (!ok) error = file.ok() ? "cannot write " + path + ": the PNG encoder failed" : file.error();
  return ok;
}
