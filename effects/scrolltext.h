// The scroll text of this build, with its control bytes.
#pragma once
#include "demo/build.h"
#include "demo/types.h"

namespace DEMO_NS {

// Fills lines 1..14 (index 0 unused) with the text as the program starts with it.
void scrolltext_initial(pc_types::PStr* lines);

}  // namespace DEMO_NS
