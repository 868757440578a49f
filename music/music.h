// The module-music build's use of the player: start in INITALL, stop after the frame loop.
#pragma once
#include "demo/build.h"

namespace DEMO_NS {

void MUSICSTART();  // INITALL step 1
void MUSICSTOP();   // after the frame loop

}  // namespace DEMO_NS
