#include "platform/hardware/vga.h"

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

void vga_scanout(const Vga& adapter, const uint8_t* mem, uint32_t* out) {
  uint32_t rgb[256];
  for (int i = 0; i < 256; ++i) {
    const auto& e = adapter.dac[i];
    auto c8 = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
    rgb[i] = (c8(e[0]) << 16) | (c8(e[1]) << 8) | c8(e[2]);
  }
  const uint32_t start = uint32_t{vga_start_address(adapter)} * 4;
  const int L = vga_line_compare(adapter);
  uint32_t prev_off = UINT32_MAX;
  for (int s = 0; s < SCAN_LINES; ++s) {
    const uint32_t row_off = s <= L ? start + (s / 2) * 320u : ((s - L - 1) / 2) * 320u;
    uint32_t* line = out + s * SCREEN_W;
    if (row_off == prev_off) {  // the second scan line of a double-scanned row
      std::memcpy(line, line - SCREEN_W, SCREEN_W * sizeof *line);
    } else {
      for (int x = 0; x < SCREEN_W; ++x) line[x] = rgb[mem[(row_off + x) & 0xFFFF]];
    }
    prev_off = row_off;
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
