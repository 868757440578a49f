#include "effects/stars.h"

namespace DEMO_NS {

void INITCOORDSSTARS(uint8_t) {}
void NEWCOORDSSTARS(uint8_t) {}
void STARSTEP() {}

}  // namespace DEMO_NS
