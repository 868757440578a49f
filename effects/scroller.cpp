#include "effects/scroller.h"

#include "demo/state.h"
#include "evspec/evspec.h"

namespace DEMO_NS {

void LOADFONT(std::string_view) {}
uint8_t READSCROLLCHAR() { return ' '; }
void SCROLLFETCHSTEP() {}
void SCROLLBANDSTEP() {}

void SCROLLBOUNCESTEP() {
  VGASETSPLIT(SINUSTABLE[SINUSLINE]);
  SINUSFLAG = !SINUSFLAG;
  if (SINUSFLAG) {
    SINUSLINE = static_cast<uint8_t>(SINUSLINE + 1);
    if (SINUSLINE == 20) SINUSLINE = 0;
  }
}

#ifdef TRILU_VOX
void WRITECHAR(uint8_t, int16_t, int16_t, uint8_t, uint8_t) {}
#endif

}  // namespace DEMO_NS
