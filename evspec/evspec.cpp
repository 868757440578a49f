#include "evspec/evspec.h"

#include "platform/hardware/memory.h"
#include "platform/hardware/ports.h"

namespace DEMO_NS {

// The CRT controller's base port as the BIOS recorded it (0040:0063).
static uint16_t crtc() { return pc::peekw(pc::BIOS_DATA_SEG, 0x63); }

void SETSTARTADDR(uint16_t SADDR) {
  const uint16_t P = crtc();
  pc::outb(P, 0x0C);
  pc::outb(P + 1, static_cast<uint8_t>(SADDR >> 8));
  pc::outb(P, 0x0D);
  pc::outb(P + 1, static_cast<uint8_t>(SADDR & 0xFF));
  pc::pokew(pc::BIOS_DATA_SEG, 0x4E, SADDR);
}

void FIRSTROW(uint16_t R) { SETSTARTADDR(static_cast<uint16_t>(R * 80)); }

void WAITVRETRACE() {
  const uint16_t status = crtc() + 6;
  while (pc::inb(status) & 0x08) {
  }
  while (!(pc::inb(status) & 0x08)) {
  }
}

// Sets one bit of a CRT register by read-modify-write, keeping the others.
static void crtc_set_bit(uint16_t P, uint8_t reg, uint8_t mask, bool on) {
  pc::outb(P, reg);
  uint8_t v = pc::inb(P + 1);
  v = on ? (v | mask) : (v & ~mask);
  pc::outb(P + 1, v);
}

void VGASETSPLIT(uint16_t SCANLINE) {
  const uint16_t P = crtc();
  pc::outb(P, 0x18);
  pc::outb(P + 1, static_cast<uint8_t>(SCANLINE & 0xFF));
  crtc_set_bit(P, 0x07, 0x10, SCANLINE & 0x100);
  crtc_set_bit(P, 0x09, 0x40, SCANLINE & 0x200);
}

}  // namespace DEMO_NS
