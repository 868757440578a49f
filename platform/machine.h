// Power-on of the emulated PC: every device, memory and the DOS state back to their start.
#pragma once

namespace pc {

// Program main and tests call it before a program runs on a freshly installed host.
void machine_reset();
// After the program has ended: the sound fades out and its last samples reach the host.
// Program main, after the program's own code.
void machine_end_run();

}  // namespace pc
