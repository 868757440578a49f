#include "platform/bios.h"

namespace pc {

// DOS memory services; no conventional memory is handed out yet.
void int21(Registers& r) {
  if (r.AH == 0x48) {
    r.AX = 8;   // insufficient memory
    r.BX = 0;
    r.FLAGS |= 1;
  } else if (r.AH == 0x49) {
    r.AX = 9;   // invalid memory block address
    r.FLAGS |= 1;
  }
}

}  // namespace pc
