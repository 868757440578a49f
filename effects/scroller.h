// The sine scroller: font, text reading, and its three frame steps.
#pragma once
#include <cstdint>
#include <string_view>

#include "demo/build.h"

namespace DEMO_NS {

void LOADFONT(std::string_view FILENAME);  // main sequence
uint8_t READSCROLLCHAR();
void SCROLLFETCHSTEP();   // frame loop, before the retrace wait
void SCROLLBANDSTEP();    // frame loop, right after the wait
void SCROLLBOUNCESTEP();  // frame loop, after the band step
#ifdef TRILU_VOX
void WRITECHAR(uint8_t WC, int16_t WX, int16_t WY, uint8_t WCF, uint8_t WCB);
#endif

}  // namespace DEMO_NS
