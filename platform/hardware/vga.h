// The VGA adapter of the emulated PC: CRT controller (3D4h/3D5h), input status 1 (3DAh),
// DAC (3C7h/3C8h/3C9h), and what the display shows at each refresh.
#pragma once
#include <array>
#include <cstdint>

#include "platform/hardware/refresh.h"

namespace pc {

constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint16_t CRTC_DATA = 0x3D5;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;

constexpr int SCREEN_W = 320;
constexpr int SCAN_LINES = 400;

struct Vga {
  std::array<uint8_t, 0x19> crtc{};  // CRT controller registers 00h..18h
  uint8_t crtc_index = 0;
  std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit red, green, blue
  uint8_t dac_write = 0, dac_read = 0;            // entry indices
  uint8_t dac_write_comp = 0, dac_read_comp = 0;  // 0 red, 1 green, 2 blue
  bool graphics = false;                          // mode 13h is shown
};

Vga& vga();
void vga_reset();       // attaches the ports; text mode, registers zero
void vga_set_mode13();  // what the BIOS mode set 13h leaves in the adapter
void vga_set_text();    // a text mode: the graphics display goes away

uint16_t vga_start_address(const Vga& a);  // registers 0Ch:0Dh
uint16_t vga_line_compare(const Vga& a);   // 10 bits from 18h, 07h bit 4, 09h bit 6
inline uint16_t vga_start_address() { return vga_start_address(vga()); }
inline uint16_t vga_line_compare() { return vga_line_compare(vga()); }

// What the display shows of one refresh: the adapter's registers and its 64 KiB of video
// memory. Hosts keep one to show a refresh later, without touching the live machine.
struct VgaPicture {
  Vga adapter;
  std::array<uint8_t, 0x10000> video{};
};
void vga_save_picture(VgaPicture& into);  // the live adapter and video memory

// Renders what one refresh shows: 400 scan lines of 320 pixels, 0x00RRGGBB each, from an
// adapter's state and its video memory (a pure function), or from the live adapter.
void vga_scanout(const Vga& adapter, const uint8_t* video /* 64 KiB */,
                 uint32_t* out /* 320 * 400 */);
void vga_scanout(uint32_t* out /* 320 * 400 */);

// A read of input status 1 moves time to the next change of the retrace bit; when that change
// starts a vertical retrace, the adapter reports its time here. The machine installs the
// receiver at power-on (after vga_reset, which removes it) and decides what a retrace means.
using RetraceStartFn = void (*)(uint64_t t_dots);
void vga_on_retrace_start(RetraceStartFn f);

// The refresh rate, 70.086 Hz after power-on. The capture tool and the desktop host set
// another one after power-on, before the program runs: it holds from the current frame on.
void vga_set_refresh(Refresh rate);
// The rate from the next frame start on: the desktop host's lock to the screen's refresh
// sets it at each retrace.
void vga_set_next_refresh(Refresh rate);
Refresh vga_refresh();

// The standard default palette of the 256-colour mode.
extern const std::array<std::array<uint8_t, 3>, 256> VGA_DEFAULT_PALETTE;

}  // namespace pc
