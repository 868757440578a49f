// The main sequence from program start to end, INITALL and the frame loop MAIN.
#pragma once
#include "demo/build.h"
#include "demo/entry_points.h"  // program_main: runs the whole program on the installed host

namespace DEMO_NS {

void INITALL();
void MAIN();

}  // namespace DEMO_NS
