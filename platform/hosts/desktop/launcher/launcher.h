// The desktop programs' main: the command line, the data folder, then the demo on the
// desktop host, and a hint on the error stream when it could not run.
#pragma once
#include <functional>

#include "platform/hosts/desktop/launcher/launch_options.h"

namespace pc::desktop {

// Returns the exit code: the program's own, 0 after --help or --version, 64 for a usage
// error, 74 when the key script cannot be written. demo/trilumod.cpp and demo/triluxor.cpp
// call it.
int launch(int argc, const char* const* argv, const ProgramInfo& program,
           const std::function<int()>& program_main);

}  // namespace pc::desktop
