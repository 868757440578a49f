/*
 * Carries out three int 10h video calls on the emulated VGA and tells the host when graphics begin
 * or end; other requests leave the registers unchanged.
 */
#include "platform/dos/bios.h"

#include "platform/hardware/memory.h"
#include "platform/hardware/trace.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host.h"

namespace pc {

namespace {

uint8_t& bios_mode_byte() { return memory()[linear(BIOS_DATA_SEG, 0x49)]; }

void set_mode(uint8_t mode) {
  // Bit 7 is dropped, so 93h selects mode 13h.
  mode &= 0x7F;
  bios_mode_byte() = mode;
  pokew(BIOS_DATA_SEG, 0x4E, 0);
  if (mode == MODE_13H) {
    vga_set_mode13();
    host().display_open();
  } else {
    // Read before vga_set_text, so that a change from text to text does not close the display.
    const bool was_graphics = vga().graphics;
    vga_set_text();
    if (was_graphics) host().display_close();
  }
}

void read_dac_block(Registers& r) {
  uint8_t* buf = resolve({r.ES, r.DX}, uint32_t{r.CX} * 3);
  if (!buf) return;
  for (uint32_t i = 0; i < r.CX; ++i)
    for (int c = 0; c < 3; ++c) buf[i * 3 + c] = vga().dac[(r.BX + i) & 0xFF][c];
}

}  // namespace

uint8_t bios_video_mode() { return bios_mode_byte(); }

void int10(Registers& r) {
  if (tracing()) trace("int 10h AX=%04Xh BX=%04Xh", r.AX, r.BX);
  if (r.AH() == 0x00) {
    set_mode(r.AL());
  } else if (r.AX == 0x1A00) {
    // Without a display AL stays 00h, not the 1Ah that marks the call as supported.
    if (host().display_available()) {
      r.set_AL(0x1A);
      r.BX = 0x0008;  // active display: VGA with colour monitor
    }
  } else if (r.AX == 0x1017) {
    read_dac_block(r);
  }
}

}  // namespace pc
