#include "effects/colors.h"

#include <cstring>

#include "demo/state.h"
#include "evspec/evspec.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/vga.h"

namespace DEMO_NS {

// PALETTE one entry towards index 0; entry 0 goes to the end.
static void rotate_palette() {
  uint8_t DUMMY[3];
  std::memcpy(DUMMY, PALETTE[0], 3);
  std::memmove(PALETTE[0], PALETTE[1], 22 * 3);
  std::memcpy(PALETTE[22], DUMMY, 3);
}

// All 23 entries to DAC 32..54 in one burst; the write index advances by itself.
static void write_palette() {
  pc::outb(pc::DAC_WRITE_INDEX, 32);
  for (I = 0; I < 23; ++I)
    for (int c = 0; c < 3; ++c) pc::outb(pc::DAC_DATA, PALETTE[I][c]);
}

// Rolls every frame while the object is shown, otherwise every second frame.
void SCROLLCOLOR() {
  if (!D3ON && SINUSFLAG) {
    WAITVRETRACE();
    return;
  }
  rotate_palette();
  WAITVRETRACE();
  write_palette();
}

}  // namespace DEMO_NS
