// Sine tables, rotation, projection and drawing of the current object; the object step.
#pragma once
#include <cstdint>

#include "demo/build.h"

namespace DEMO_NS {

void INITVAR3D();        // title page
void INITCUROBJECT3D();  // INITALL, object choice
void ROTATE3D();
void TRANSFORM3D();
void DISPLAY3D(uint8_t C);
void OBJECTSTEP();  // frame loop, while D3ON

}  // namespace DEMO_NS
