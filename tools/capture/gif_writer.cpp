/*
 * Writes an animated GIF in which each image covers only the rectangle that changed. A GIF image
 * carries its own duration ahead of its pixels, so add_frame holds a picture in pending_ and
 * writes it when the next different one arrives. canvas_ keeps the colours shown so far and is
 * what new pictures are compared with. The calls go open, add_frame with rising times, then
 * finish, which writes the last picture.
 */
#include "tools/capture/gif_writer.h"

#include <algorithm>

#include "platform/hardware/clock.h"
#include "platform/hosts/files/display_image.h"
#include "tools/capture/gif_lzw.h"

namespace {

constexpr int W = DISPLAY_IMAGE_W, H = DISPLAY_IMAGE_H;
// Viewers show delays under 2/100 s as 1/10 s, so pictures come at least this far apart.
constexpr uint64_t MIN_DELAY_CS = 2;
constexpr uint64_t MAX_DELAY_CS = 0xFFFF;

// Rounds points in time, not durations, so errors do not add up. At 70.086 Hz frames start at 0,
// 1.43, 2.85 and 4.28 hundredths, which become 0, 1, 3 and 4.
uint64_t centiseconds(uint64_t t_dots) {
  return pc::dots_as_count(t_dots + pc::DOT_CLOCK_HZ / 200, 100);  // rounded
}

// Smallest table size as a power of two, at least 1 bit: 5 colours need 3 bits, 256 need 8.
int palette_bits(size_t colours) {
  int bits = 1;
  while ((size_t{1} << bits) < colours) ++bits;
  return bits;
}

// Keeps the whole palette, so the indices stay valid without renumbering.
IndexedImage crop(const IndexedImage& img, int x0, int y0, int w, int h) {
  IndexedImage out{img.palette, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    std::copy_n(img.pixels.begin() + (y0 + y) * W + x0, w, out.pixels.begin() + y * w);
  return out;
}

}  // namespace

// The fill value matches no 0x00RRGGBB colour, so the first picture differs everywhere and is
// written whole.
GifWriter::GifWriter() : canvas_(W * H, 0xFFFFFFFF) {}

bool GifWriter::open(const std::string& path) {
  if (file_.open(path)) write_header();
  return file_.ok();
}

void GifWriter::write_header() {
  file_.write("GIF89a", 6);
  file_.put16(W);
  file_.put16(H);
  const uint8_t screen[3] = {0x70, 0, 0};  // no global palette: every frame has its own
  file_.write(screen, 3);
  const uint8_t loop[19] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                            'E',  '2',  '.', '0', 3,   1,   0,   0,   0};  // play forever
  file_.write(loop, sizeof loop);
}

std::optional<GifWriter::Rect> GifWriter::changed_rect(const IndexedImage& img) const {
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(y) * W + x;
      // Compares colours, not indices, because each picture has its own palette and the same index
      // may mean different colours.
      if (img.palette[img.pixels[i]] == canvas_[i]) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return std::nullopt;
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool GifWriter::wants(uint64_t t_dots) const {
  return file_.ok() && !(pending_ && centiseconds(t_dots) < pending_->start_cs + MIN_DELAY_CS);
}

void GifWriter::add_frame(const std::vector<uint8_t>& rgb, uint64_t t_dots) {
  if (!wants(t_dots)) return;
  const uint64_t cs = centiseconds(t_dots);
  IndexedImage img = quantise(rgb.data(), static_cast<size_t>(W) * H);
  const std::optional<Rect> r = changed_rect(img);
  if (!r) return;  // unchanged: the picture shown stays longer
  // Must run before the canvas is updated: flush_pending may read canvas_[0], which has to be the
  // old picture's pixel still.
  flush_pending(cs);
  for (int y = r->y; y < r->y + r->h; ++y)
    for (int x = r->x; x < r->x + r->w; ++x)
      canvas_[y * W + x] = img.palette[img.pixels[y * W + x]];
  pending_ = Pending{cs, *r, crop(img, r->x, r->y, r->w, r->h)};
}

void GifWriter::flush_pending(uint64_t end_cs) {
  if (!pending_) return;
  uint64_t delay = end_cs - pending_->start_cs;
  // Longer than one frame's delay can say: the same picture again, as a single pixel.
  for (; delay > MAX_DELAY_CS; delay -= MAX_DELAY_CS) {
    write_image(*pending_, MAX_DELAY_CS);
    // The filler repeats the top-left pixel and so changes nothing on screen. A delay of 70,000
    // becomes the picture for 65,535 and the filler for 4,465.
    pending_ = Pending{0, {0, 0, 1, 1}, IndexedImage{{canvas_[0]}, {0}}};
  }
  write_image(*pending_, delay);
  pending_.reset();
}

void GifWriter::write_image(const Pending& p, uint64_t delay_cs) {
  const uint8_t control[4] = {0x21, 0xF9, 4, 0x04};  // keep the picture under the next one
  file_.write(control, 4);
  file_.put16(static_cast<uint16_t>(delay_cs));
  file_.put(0);  // no transparent colour
  file_.put(0);
  file_.put(0x2C);
  for (int v : {p.rect.x, p.rect.y, p.rect.w, p.rect.h}) file_.put16(static_cast<uint16_t>(v));
  const int bits = palette_bits(p.image.palette.size());
  file_.put(static_cast<uint8_t>(0x80 | (bits - 1)));
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    // The table must have exactly 2^bits entries, so unused ones are filled with black.
    const uint32_t c = i < p.image.palette.size() ? p.image.palette[i] : 0;
    const uint8_t entry[3] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c)};
    file_.write(entry, 3);
  }
  // GIF does not allow a code size below 2, even for a palette of two colours.
  const int min_code_size = std::max(2, bits);
  file_.put(static_cast<uint8_t>(min_code_size));
  const std::vector<uint8_t> codes = gif_lzw(p.image.pixels.data(), p.image.pixels.size(),
                                             min_code_size);
  // Data goes out in blocks of at most 255 bytes, each after its length: 600 bytes make 255, 255
  // and 90. The zero after the loop ends the list.
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    file_.put(static_cast<uint8_t>(n));
    file_.write(codes.data() + at, n);
  }
  file_.put(0);
}

bool GifWriter::finish(uint64_t end_dots) {
  // Gives the last picture at least 1/100 s, which also keeps the unsigned subtraction in
  // flush_pending from wrapping if the end is not after the start.
  flush_pending(std::max(centiseconds(end_dots), pending_ ? pending_->start_cs + 1 : 0));
  file_.put(0x3B);
  return file_.close();
}
