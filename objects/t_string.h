// The string module T_STRING: LEFT, RIGHT and FVAL for the object reader, which it sits
// beside; the scroller reads its numbers with FVAL too.
#pragma once
#include <cstdint>

#include "demo/build.h"
#include "demo/types.h"

namespace DEMO_NS {

pc_types::PStr LEFT(const pc_types::PStr& SOURCE, int16_t ANZAHL);
pc_types::PStr RIGHT(const pc_types::PStr& SOURCE, int16_t ANZAHL);
int16_t FVAL(const pc_types::PStr& TEXT);  // 0 for anything that is not a number

}  // namespace DEMO_NS
