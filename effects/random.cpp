/*
 * Steps a 32-bit linear congruential seed on every draw, even for n = 0, and reduces its upper
 * half modulo n.
 */
#include "effects/random.h"

namespace DEMO_NS {

uint32_t RANDSEED = 0;

uint16_t RANDOM(uint16_t n) {
  RANDSEED = RANDSEED * 134775813u + 1u;
  return n == 0 ? 0 : static_cast<uint16_t>((RANDSEED >> 16) % n);
}

}  // namespace DEMO_NS
