// The terminal the program was started from: its mode, raw-ish key input and output.
// The saved mode lives in this file alone so that a signal handler can put it back.
#pragma once
#include <string>
#include <string_view>

namespace pc::desktop::terminal {

// Records the terminal's mode and switches to single keys without echo, at once or, started
// in the background, once the terminal is the program's. Ctrl+C still raises
// SIGINT; Ctrl+Z, Ctrl+S, Ctrl+Q and Ctrl+V arrive as their character codes.
void save_and_enter_keys_mode();
// Puts the recorded mode back (async-signal-safe; nothing happens when none is recorded or
// the terminal belongs to another job, whose shell has set its own mode).
void restore();
// The program was continued after a stop, in the foreground or the background: the shell
// has set its own mode meanwhile (async-signal-safe).
void continued();
// The terminal's keys may be read: standard input is no terminal, or the program is in its
// foreground. Back there after a stop or the background (a shell's `fg` of a job running in
// the background sends no SIGCONT), the key mode is entered again. In the background the
// terminal is left alone: neither read nor set.
bool keys_are_ours();

bool input_is_tty();
bool output_is_tty();

// Writes all bytes to standard output, unbuffered.
void write_all(std::string_view bytes);

enum class Input { Data, Nothing, End };
// Appends up to max_bytes of the bytes waiting on standard input, waiting up to timeout_ms
// for the first (-1: no limit). End: no input can come any more.
Input read_waiting(std::string& out, size_t max_bytes, int timeout_ms);

}  // namespace pc::desktop::terminal
