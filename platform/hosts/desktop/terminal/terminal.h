// The terminal the program was started from: its mode, raw-ish key input and output.
// The saved mode lives in this file alone so that a signal handler can put it back.
#pragma once
#include <string>
#include <string_view>

namespace pc::desktop::terminal {

// Records the terminal's mode and switches to single keys without echo. Ctrl+C still raises
// SIGINT; Ctrl+Z, Ctrl+S, Ctrl+Q and Ctrl+V arrive as their character codes.
void save_and_enter_keys_mode();
// Puts the recorded mode back (async-signal-safe; nothing happens when none is recorded).
void restore();
// Back in the key mode after the program was stopped and continued, when it still reads keys
// and the terminal is its own again (async-signal-safe).
void reenter_keys_mode();

bool input_is_tty();
bool output_is_tty();

// Writes all bytes to standard output, unbuffered.
void write_all(std::string_view bytes);

enum class Input { Data, Nothing, End };
// Appends up to max_bytes of the bytes waiting on standard input, waiting up to timeout_ms
// for the first (-1: no limit). End: no input can come any more.
Input read_waiting(std::string& out, size_t max_bytes, int timeout_ms);

}  // namespace pc::desktop::terminal
