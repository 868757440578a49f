// IDENTIFYSB: the card probe, through the port bus as a real program would make it.
#include "platform/hardware/ports.h"
#include "platform/hardware/soundblaster.h"
#include "platform/libs/modkit.h"

namespace pc::modkit {

namespace {

constexpr int ATTEMPTS = 6;

bool dsp_reset(uint16_t base) {
  outb(base + SB_RESET, 1);
  outb(base + SB_RESET, 0);
  for (int i = 0; i < ATTEMPTS; ++i)
    if ((inb(base + SB_STATUS) & 0x80) && inb(base + SB_READ) == DSP_READY) return true;
  return false;
}

bool dsp_ready(uint16_t base) {
  for (int i = 0; i < ATTEMPTS; ++i)
    if (!(inb(base + SB_WRITE) & 0x80)) return true;
  return false;
}

}  // namespace

uint16_t IDENTIFYSB() {
  for (uint16_t base = 0x210; base <= 0x260; base += 0x10) {
    if (!dsp_reset(base)) continue;
    dsp_reset(base);
    if (!dsp_ready(base)) return 0;
    outb(base + SB_WRITE, DSP_SPEAKER_ON);
    return dsp_ready(base) ? static_cast<uint16_t>(base + SB_WRITE) : 0;
  }
  return 0;
}

}  // namespace pc::modkit
