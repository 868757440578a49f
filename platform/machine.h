// Power-on of the emulated PC: every device, memory and the DOS state back to their start.
#pragma once

namespace pc {

// Program main and tests call it before a program runs on a freshly installed host.
void machine_reset();

}  // namespace pc
