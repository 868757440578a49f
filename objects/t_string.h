// String routines of the object reader and the scroller.
#pragma once
#include <cstdint>

#include "demo/build.h"
#include "demo/types.h"

namespace DEMO_NS {

pc_types::PStr LEFT(const pc_types::PStr& SOURCE, int16_t ANZAHL);
pc_types::PStr RIGHT(const pc_types::PStr& SOURCE, int16_t ANZAHL);
int16_t FVAL(const pc_types::PStr& TEXT);   // 0 for anything that is not a number

}  // namespace DEMO_NS
