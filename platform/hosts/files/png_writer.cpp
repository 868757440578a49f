/*
 * Encodes the whole picture in memory and only then passes it to the output, so a failed encoding
 * writes nothing there. libpng hands its bytes to append, and reports an error by jumping back to
 * the setjmp in encode_png, which frees the structures and throws.
 */
#include "platform/hosts/files/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace {

// libpng's own handler would print its message; in memory only allocation can fail.
[[noreturn]] void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, size_t n) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + n);
}

void no_flush(png_structp) {}

}  // namespace

std::vector<uint8_t> encode_png(const std::vector<uint8_t>& rgb, int w, int h) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error,
                                            on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null png leaves info null as well, so the jump buffer is reached only when png exists.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, &bytes, append, no_flush);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // rgb must hold 3 * w * h bytes; starting with size_t keeps the offset from overflowing int.
  for (int y = 0; y < h; ++y) png_write_row(png, rgb.data() + size_t{3} * w * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool write_png(pc::SafeOutput& out, const std::vector<uint8_t>& rgb, int w, int h) {
  const std::vector<uint8_t> bytes = encode_png(rgb, w, h);
  return out.write(bytes.data(), bytes.size());
}
