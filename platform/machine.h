// Power-on of the emulated PC: every device, memory and the DOS state back to their start.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The program mains, the capture tool, the soak and the tests call it after set_host, before
// a program runs: every device to its power-on state, in order, and wired to the host (the
// VGA's retrace report to the machine's retrace, the sound output to the host's audio).
// Emulated time starts at start_dots (tests: a PC that has been on for years).
void machine_reset(uint64_t start_dots = 0);
// The folder the program reads its data files from, for a host that must not change the
// process's current folder (a library in another program); machine_reset empties it.
void machine_set_data_folder(const std::string& folder);
// After machine_reset: the PC without its Sound Blaster (trilumod then plays on the PC
// speaker), as a host's setting chooses.
void machine_remove_sound_card();
// After the program has ended: the sound fades out and its last samples reach the host.
// Program main, after the program's own code.
void machine_end_run();
// The data file a run-time error was about, empty when the run ended without one: the
// desktop launcher's hint names it.
const std::string& machine_run_error_file();

}  // namespace pc
