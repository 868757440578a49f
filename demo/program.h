// The main sequence from program start to end, INITALL and the frame loop MAIN.
#pragma once
#include "demo/build.h"

namespace DEMO_NS {

void INITALL();
void MAIN();
// Runs the whole program on the installed host; returns its exit code.
int program_main();

}  // namespace DEMO_NS
