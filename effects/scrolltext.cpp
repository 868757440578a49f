#include "effects/scrolltext.h"

namespace DEMO_NS {

void scrolltext_initial(pc_types::PStr* lines) {
  for (int i = 1; i <= 14; ++i) lines[i] = pc_types::PStr::of("\xF8");
}

}  // namespace DEMO_NS
