// DOS memory blocks through INT 21h functions 48h and 49h.
#pragma once
#include <cstdint>

#include "demo/build.h"
#include "platform/hardware/memory.h"

namespace DEMO_NS {

void ALLOCATEMEM(pc::FarPtr& PT, int32_t SIZE);
bool ALLOCATEMEMFUNC(pc::FarPtr& PT, int32_t SIZE);
void DISALLOCATEMEM(const pc::FarPtr& PT);

}  // namespace DEMO_NS
