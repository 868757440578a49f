// CRT controller access: display start, first row, retrace wait, split line.
#pragma once
#include <cstdint>

#include "demo/build.h"

namespace DEMO_NS {

void SETSTARTADDR(uint16_t SADDR);
void FIRSTROW(uint16_t R);            // INITALL
void WAITVRETRACE();                  // frame loop, colour rolling
void VGASETSPLIT(uint16_t SCANLINE);  // bounce step

}  // namespace DEMO_NS
