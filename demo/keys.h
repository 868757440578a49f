// The keyboard step: one character per frame, its command, and the object choice.
#pragma once
#include "demo/build.h"

namespace DEMO_NS {

bool ESCAPE();  // frame loop, last step; true on Esc

}  // namespace DEMO_NS
