// The desktop host: the terminal as the text console, an SDL2 window for the 320x200
// display, SDL2 keys and audio, real-time pacing at the VGA refresh rate.
#pragma once
#include <functional>

namespace pc {

// Installs the desktop host, powers on the emulated PC, runs the program and returns its
// exit code with the terminal restored. The programs' main functions call it.
int run_on_desktop(const std::function<int()>& program);

}  // namespace pc
