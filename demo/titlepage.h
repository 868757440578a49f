// The text-mode title page: instructions, the VGA test, the sine tables, the key.
#pragma once
#include "demo/build.h"

namespace DEMO_NS {

void TITLEPAGE();  // main sequence

}  // namespace DEMO_NS
