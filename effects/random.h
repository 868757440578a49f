// The program's one random generator: 32-bit seed, 0 at start, never reseeded.
#pragma once
#include <cstdint>

#include "demo/build.h"

namespace DEMO_NS {

extern uint32_t RANDSEED;
uint16_t RANDOM(uint16_t n);  // 0..n-1: stars, fireworks

}  // namespace DEMO_NS
