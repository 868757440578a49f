#include "objects/object3d.h"

#include <cmath>

#include "demo/state.h"

namespace DEMO_NS {

void INITVAR3D() {
  for (int g = 0; g < 360; ++g) {
    SINUS[g] = static_cast<int16_t>(std::sin(g / 180.0 * M_PI) * 16384);
    COSINUS[g] = static_cast<int16_t>(std::cos(g / 180.0 * M_PI) * 16384);
  }
}
void INITCUROBJECT3D() {}
void ROTATE3D() {}
void TRANSFORM3D() {}
void DISPLAY3D(uint8_t) {}
void OBJECTSTEP() {}

}  // namespace DEMO_NS
