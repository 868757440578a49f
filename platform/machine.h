// Power-on of the emulated PC: every device, memory and the DOS state back to their start.
#pragma once

namespace pc {

// The program mains, the capture tool, the soak and the tests call it after set_host, before
// a program runs: every device to its power-on state, in order, and wired to the host (the
// VGA's retrace report to the machine's retrace, the sound output to the host's audio).
void machine_reset();

}  // namespace pc
