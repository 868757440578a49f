// The text console: the terminal the program was started from, as a CRT-style unit.
// Text is code page 437; keys without a character code read as 0, then the scan code.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace pc::console {

void clrscr();                       // title page
void write(std::string_view cp437);  // title page, memory message, error report
void writeln(std::string_view cp437 = {});
void write_char(uint8_t c);
bool keypressed();        // ESCAPE: a character is waiting (not removed)
uint8_t readkey();        // ESCAPE, title page: one character, no echo
void delay(unsigned ms);  // memory message wait

// Start-up records the text mode active at program start; the end sets it again.
void record_start_mode();
void restore_start_mode();
void reset();  // tests: forget a pending scan code
// Drops every waiting key (a pending scan code too) and makes Esc the next character:
// a closed window, a signal, or the last frame of a scripted run.
void force_escape();

// Called with each character readkey hands to the program (the desktop's key recording).
using KeyReadHook = std::function<void(uint8_t)>;
void on_key_read(KeyReadHook hook);

}  // namespace pc::console
