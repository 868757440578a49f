#include "effects/fireworks.h"

namespace DEMO_NS {

void HANDLEEXPLOSIONS() {}

}  // namespace DEMO_NS
