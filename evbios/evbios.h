// Video BIOS calls: mode set and the VGA test.
#pragma once
#include <cstdint>

#include "demo/build.h"

namespace DEMO_NS {

void SETVIDEOMODE(uint8_t MODENR);  // INITALL (at the end the console sets the start mode)
bool ISVGA();                       // title page

}  // namespace DEMO_NS
