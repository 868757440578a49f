#include "platform/hardware/vga.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/ports.h"

namespace pc {

namespace {

Vga g_vga;
RetraceStartFn g_retrace_start = nullptr;

// The retrace's place in a frame: lines 412 and 413 of 449, at any refresh rate.
constexpr uint64_t RETRACE_START = RETRACE_START_LINE * DOTS_PER_LINE;
constexpr uint64_t RETRACE_END = (RETRACE_START_LINE + RETRACE_LINES) * DOTS_PER_LINE;

// Where the frames lie in time. Frames of one rate start at origin + rate.dots(n); a new rate
// starts a new origin at a frame start. Time only moves forward, so the current frame does.
struct FrameClock {
  Refresh rate;
  std::optional<Refresh> next_rate;
  uint64_t origin = 0, count = 0;  // frames of this rate since origin
  uint64_t start = 0, length = DOTS_PER_FRAME;

  void lay_out() {
    start = origin + rate.dots(count);
    length = origin + rate.dots(count + 1) - start;
  }
  // Moves the current frame on until it holds t: a rate set for the next frame starts at
  // the end of this one, and the frames of one rate are counted, not stepped through.
  void reach(uint64_t t) {
    if (t < start + length) return;
    if (next_rate) {
      origin = start + length;
      count = 0;
      rate = *next_rate;
      next_rate.reset();
    }
    count = rate.frame_at(t - origin);
    lay_out();
  }
  uint64_t retrace_start() const { return start + length * RETRACE_START / DOTS_PER_FRAME; }
  uint64_t retrace_end() const { return start + length * RETRACE_END / DOTS_PER_FRAME; }
};

FrameClock g_frames;

bool in_retrace(uint64_t t) {
  g_frames.reach(t);
  return t >= g_frames.retrace_start() && t < g_frames.retrace_end();
}

// The next moment the retrace bit changes after t.
uint64_t next_edge(uint64_t t) {
  g_frames.reach(t);
  if (t < g_frames.retrace_start()) return g_frames.retrace_start();
  if (t < g_frames.retrace_end()) return g_frames.retrace_end();
  g_frames.reach(g_frames.start + g_frames.length);
  return g_frames.retrace_start();
}

// Input status 1: the bit at the time of the read. A poll loop can only see a change once
// time moves, so each read then moves time to the next change of the bit (the wait the real
// adapter would make the loop spin through); a retrace start is reported to the machine.
uint8_t read_status() {
  const uint64_t t = clock_now();
  const uint8_t value = in_retrace(t) ? 0x09 : 0x00;
  const uint64_t edge = next_edge(t);
  clock_advance_to(edge);
  if (in_retrace(edge) && g_retrace_start) g_retrace_start(edge);
  return value;
}

void write_dac_data(uint8_t v) {
  g_vga.dac[g_vga.dac_write][g_vga.dac_write_comp] = v & 0x3F;
  if (++g_vga.dac_write_comp == 3) {
    g_vga.dac_write_comp = 0;
    ++g_vga.dac_write;
  }
}

uint8_t read_dac_data() {
  const uint8_t v = g_vga.dac[g_vga.dac_read][g_vga.dac_read_comp];
  if (++g_vga.dac_read_comp == 3) {
    g_vga.dac_read_comp = 0;
    ++g_vga.dac_read;
  }
  return v;
}

void attach_ports() {
  port_attach(
      CRTC_INDEX, "VGA", [] { return g_vga.crtc_index; },
      [](uint8_t v) { g_vga.crtc_index = v & 0x1F; });
  port_attach(
      CRTC_DATA, "VGA",
      [] {
        return g_vga.crtc_index < g_vga.crtc.size() ? g_vga.crtc[g_vga.crtc_index] : uint8_t{0};
      },
      [](uint8_t v) {
        if (g_vga.crtc_index < g_vga.crtc.size()) g_vga.crtc[g_vga.crtc_index] = v;
      });
  port_attach(INPUT_STATUS_1, "VGA", read_status, nullptr);
  port_attach(
      DAC_WRITE_INDEX, "VGA", [] { return g_vga.dac_write; },
      [](uint8_t v) {
        g_vga.dac_write = v;
        g_vga.dac_write_comp = 0;
      });
  port_attach(DAC_READ_INDEX, "VGA", nullptr, [](uint8_t v) {
    g_vga.dac_read = v;
    g_vga.dac_read_comp = 0;
  });
  port_attach(DAC_DATA, "VGA", read_dac_data, write_dac_data);
}

}  // namespace

Vga& vga() { return g_vga; }

void vga_reset() {
  g_vga = Vga{};
  g_frames = FrameClock{};
  g_frames.reach(clock_now());
  g_retrace_start = nullptr;
  attach_ports();
}

void vga_set_mode13() {
  std::memset(video(), 0, VIDEO_SIZE);
  g_vga.dac = VGA_DEFAULT_PALETTE;
  g_vga.crtc.fill(0);
  g_vga.crtc[0x07] = 0x1F;
  g_vga.crtc[0x09] = 0x41;
  g_vga.crtc[0x18] = 0xFF;
  g_vga.graphics = true;
}

void vga_set_text() { g_vga.graphics = false; }

uint16_t vga_start_address(const Vga& a) {
  return static_cast<uint16_t>((a.crtc[0x0C] << 8) | a.crtc[0x0D]);
}

uint16_t vga_line_compare(const Vga& a) {
  return static_cast<uint16_t>(a.crtc[0x18] | ((a.crtc[0x07] & 0x10) << 4) |
                               ((a.crtc[0x09] & 0x40) << 3));
}

void vga_save_picture(VgaPicture& into) {
  into.adapter = g_vga;
  std::memcpy(into.video.data(), video(), VIDEO_SIZE);
}

void vga_scanout(uint32_t* out) { vga_scanout(g_vga, video(), out); }

namespace {

// The DAC's 256 entries as 0x00RRGGBB words, each 6-bit level widened to 8 bits.
void palette_words(const Vga& a, uint32_t* rgb) {
  auto c8 = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  for (int i = 0; i < 256; ++i) {
    const auto& e = a.dac[i];
    rgb[i] = (c8(e[0]) << 16) | (c8(e[1]) << 8) | c8(e[2]);
  }
}

// n bytes of video memory through the palette into one scan line, or into two at once (a
// double-scanned row), four pixels a turn: one load of their bytes and two stores of two
// pixels each per line, so the speed does not hang on how the compiler lays out the loop.
static_assert(std::endian::native == std::endian::little, "two pixels are stored as one word");
void translate(const uint8_t* src, int n, const uint32_t* rgb, uint32_t* line, uint32_t* twin) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t b;
    std::memcpy(&b, src + i, sizeof b);
    const uint64_t px[2] = {rgb[b & 0xFF] | uint64_t{rgb[(b >> 8) & 0xFF]} << 32,
                            rgb[(b >> 16) & 0xFF] | uint64_t{rgb[b >> 24]} << 32};
    std::memcpy(line + i, px, sizeof px);
    if (twin) std::memcpy(twin + i, px, sizeof px);
  }
  for (; i < n; ++i) {
    line[i] = rgb[src[i]];
    if (twin) twin[i] = line[i];
  }
}

// One row of 320 bytes from off on, the 64 KiB wrap taken once, into its scan line(s).
void scan_row(const uint8_t* mem, uint32_t off, const uint32_t* rgb, uint32_t* line,
              uint32_t* twin) {
  const int first = static_cast<int>(std::min<uint32_t>(SCREEN_W, VIDEO_SIZE - off));
  translate(mem + off, first, rgb, line, twin);
  translate(mem, SCREEN_W - first, rgb, line + first, twin ? twin + first : nullptr);
}

}  // namespace

void vga_scanout(const Vga& adapter, const uint8_t* mem, uint32_t* out) {
  alignas(64) uint32_t rgb[256];
  palette_words(adapter, rgb);
  const uint32_t start = uint32_t{vga_start_address(adapter)} * 4;
  const int L = vga_line_compare(adapter);
  auto row_offset = [&](int s) {
    return (s <= L ? start + (s / 2) * 320u : ((s - L - 1) / 2) * 320u) & (VIDEO_SIZE - 1);
  };
  for (int s = 0; s < SCAN_LINES;) {
    const uint32_t off = row_offset(s);
    // Each row is shown on two scan lines; the line compare can leave one on its own.
    const bool twice = s + 1 < SCAN_LINES && row_offset(s + 1) == off;
    uint32_t* line = out + s * SCREEN_W;
    scan_row(mem, off, rgb, line, twice ? line + SCREEN_W : nullptr);
    s += twice ? 2 : 1;
  }
}

void vga_on_retrace_start(RetraceStartFn f) { g_retrace_start = f; }

void vga_set_refresh(Refresh rate) {
  g_frames.origin = g_frames.start;
  g_frames.count = 0;
  g_frames.rate = rate;
  g_frames.next_rate.reset();
  g_frames.lay_out();
}

void vga_set_next_refresh(Refresh rate) { g_frames.next_rate = rate; }

Refresh vga_refresh() { return g_frames.rate; }

}  // namespace pc
