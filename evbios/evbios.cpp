/*
 * Loads AX and issues interrupt 10h, either to set a mode or to probe for VGA.
 */
#include "evbios/evbios.h"

#include "platform/dos/bios.h"

namespace DEMO_NS {

void SETVIDEOMODE(uint8_t MODENR) {
  pc::Registers r{};
  r.set_AH(0x00);
  r.set_AL(MODENR);
  pc::int10(r);
}

bool ISVGA() {
  pc::Registers r{};
  r.AX = 0x1A00;
  pc::int10(r);
  // A BIOS that supports function 1Ah returns that number in AL.
  return r.AL() == 0x1A;
}

}  // namespace DEMO_NS
