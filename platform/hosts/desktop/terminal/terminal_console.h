// The text console on the terminal: code page 437 text out as UTF-8, typed keys into the
// BIOS buffer. When standard input is not a terminal its bytes are the keys, and its end
// tells the console that no key can come.
#pragma once
#include <string_view>

#include "platform/hosts/input/term_keys.h"

namespace pc::desktop {

class TerminalConsole {
 public:
  TerminalConsole();
  void clear();
  void write(std::string_view cp437);
  // Moves decoded keys into the BIOS buffer; with wait, blocks until at least one came.
  // Returns false once input has ended and nothing was decoded.
  bool poll_keys(bool wait);
  void delay(unsigned ms);
  // Ends the line the console text stopped on, if it stopped within one, so that what
  // follows on the terminal (a note, the shell's prompt) starts on a line of its own.
  void fresh_line();

 private:
  TermKeyDecoder decoder_;
  bool at_line_start_ = true;
  bool ended_ = false;
};

}  // namespace pc::desktop
