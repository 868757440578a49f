// Colour rolling of entries 32..54.
#pragma once
#include "demo/build.h"

namespace DEMO_NS {

void SCROLLCOLOR();  // frame loop, in place of the plain retrace wait

}  // namespace DEMO_NS
