// Fireworks: rockets and bursts.
#pragma once
#include "demo/build.h"

namespace DEMO_NS {

void HANDLEEXPLOSIONS();  // frame loop, while EXPLOSIONS

}  // namespace DEMO_NS
