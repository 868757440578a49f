#include "effects/colors.h"

#include "evspec/evspec.h"

namespace DEMO_NS {

void SCROLLCOLOR() { WAITVRETRACE(); }

}  // namespace DEMO_NS
