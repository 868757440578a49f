// What a vertical retrace means to the machine. The VGA reports each retrace start; the machine
// then brings the sound output up to that moment, lets the host show the refresh (the desktop
// host paces to the wall clock and takes window keys there) and runs the retrace hooks.
#pragma once
#include <functional>

namespace pc {

// Runs at every retrace start, after the host: tests, the capture tool and the soak count
// frames, record them and type keys here. Power-on removes every hook.
using RetraceHook = std::function<void()>;
void on_retrace(RetraceHook h);

// Power-on: no hooks, and the VGA's retrace report wired to the machine. machine_reset calls
// it after vga_reset.
void retrace_reset();

}  // namespace pc
