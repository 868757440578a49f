// Key scripts for the capture tool, given as --keys SCRIPT or read from a file (--keys @FILE,
// as the desktop programs' --record-keys writes it). The text is a sequence of items
// separated by whitespace (spaces, tabs, line ends; none needed at the end), each FRAME:KEY:
//   FRAME  decimal digits, 1 to MAX_FRAMES: the key is given before that frame's keyboard step
//   KEY    one printable character ! to ~, or space, esc, enter, ctrl-x, ctrl-y, ctrl-z, del,
//          f1 ... f10, or #N for the character code N (0 to 255)
// Items may come in any order; the keys of one frame are given in the order written, and the
// program takes one a frame.
#pragma once
#include <string>

#include "platform/hosts/host/headless_run.h"

// Adds the script's keys to `out`; false with the first bad item in `error`.
bool parse_key_script(const std::string& text, pc::KeyScript& out, std::string& error);
