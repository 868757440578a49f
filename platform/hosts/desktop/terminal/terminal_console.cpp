#include "platform/hosts/desktop/terminal/terminal_console.h"

#include <time.h>

#include <cerrno>
#include <string>

#include "platform/hardware/keyboard.h"
#include "platform/hosts/desktop/terminal/terminal.h"
#include "platform/hosts/input/cp437.h"

namespace pc::desktop {

namespace {
// How long the rest of an escape sequence may take before a lone Esc counts as the Esc key.
constexpr int ESC_WAIT_MS = 30;
}  // namespace

TerminalConsole::TerminalConsole() : decoder_(!terminal::input_is_tty()) {}

void TerminalConsole::clear() {
  if (terminal::output_is_tty()) terminal::write_all("\x1b[H\x1b[2J");
  at_line_start_ = true;
}

void TerminalConsole::write(std::string_view cp437) {
  if (cp437.empty()) return;
  terminal::write_all(cp437_to_utf8(cp437));
  at_line_start_ = cp437.back() == '\n';
}

void TerminalConsole::fresh_line() {
  if (!at_line_start_) write("\r\n");
}

bool TerminalConsole::poll_keys(bool wait) {
  // Input that never ends (a pipe of endless data) is taken in steps of what the keyboard
  // can hold; the rest waits where it is.
  std::vector<BiosKey> keys;
  while (!ended_ && keys.size() < size_t{KEYBOARD_BUFFER_SIZE}) {
    const bool completing = decoder_.pending();
    const bool blocking = wait && keys.empty();
    const size_t room = size_t{KEYBOARD_BUFFER_SIZE} - keys.size();
    std::string bytes;
    const auto r = terminal::read_waiting(bytes, room,
                                          completing ? ESC_WAIT_MS
                                          : blocking ? -1
                                                     : 0);
    if (r == terminal::Input::Data) {
      decoder_.feed(bytes, keys);
      continue;
    }
    if (completing) decoder_.flush(keys);
    if (r == terminal::Input::End) ended_ = true;
    else if (!completing && !blocking) break;
  }
  for (const BiosKey& k : keys) keyboard_push(k.ch, k.scan);
  return !ended_ || !keys.empty();
}

void TerminalConsole::delay(unsigned ms) {
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace pc::desktop
