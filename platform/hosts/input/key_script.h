// Key scripts: the keys of a run by frame, as the capture tool's --keys and the desktop
// programs' --attract read them and --record-keys writes them. The text is a sequence of
// items separated by whitespace (spaces, tabs, line ends; none needed at the end), each
// FRAME:KEY:
//   FRAME  decimal digits, 1 to MAX_FRAMES: the key is given before that frame's keyboard step
//   KEY    one printable character ! to ~, or space, esc, enter, ctrl-x, ctrl-y, ctrl-z, del,
//          f1 ... f10, or #N for the character code N (0 to 255)
// Items may come in any order; the keys of one frame are given in the order written, and the
// program takes one a frame.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/hosts/input/bios_key.h"

namespace pc {

// Frame number (from 1) -> the keys put into the BIOS buffer before that frame's keyboard
// step, in order; the program takes one a frame.
using KeyScript = std::map<long, std::vector<BiosKey>>;

}  // namespace pc

// Adds the script's keys to `out`; false with the first bad item in `error`.
bool parse_key_script(const std::string& text, pc::KeyScript& out, std::string& error);
