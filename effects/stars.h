// The starfield.
#pragma once
#include <cstdint>

#include "demo/build.h"

namespace DEMO_NS {

void INITCOORDSSTARS(uint8_t I);  // INITALL
void NEWCOORDSSTARS(uint8_t I);
void STARSTEP();  // frame loop

}  // namespace DEMO_NS
