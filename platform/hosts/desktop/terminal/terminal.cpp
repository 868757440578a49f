#include "platform/hosts/desktop/terminal/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace pc::desktop::terminal {

namespace {

termios g_saved{}, g_keys{};
volatile sig_atomic_t g_have_saved = 0;
volatile sig_atomic_t g_in_keys_mode = 0;

termios keys_mode(termios t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  return t;
}

}  // namespace

void save_and_enter_keys_mode() {
  if (!input_is_tty() || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  g_keys = keys_mode(g_saved);
  g_have_saved = 1;
  g_in_keys_mode = 1;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_keys);
}

void restore() {
  g_in_keys_mode = 0;
  if (g_have_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved);
}

void reenter_keys_mode() {
  // Continued in the background, setting the mode would stop the program again.
  if (g_in_keys_mode && tcgetpgrp(STDIN_FILENO) == getpgrp())
    tcsetattr(STDIN_FILENO, TCSADRAIN, &g_keys);
}

bool input_is_tty() { return isatty(STDIN_FILENO) == 1; }
bool output_is_tty() { return isatty(STDOUT_FILENO) == 1; }

void write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more can be shown
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

Input read_waiting(std::string& out, size_t max_bytes, int timeout_ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  const int r = poll(&p, 1, timeout_ms);
  if (r < 0) return errno == EINTR ? Input::Nothing : Input::End;
  if (r == 0) return Input::Nothing;
  char buf[256];
  const ssize_t n = read(STDIN_FILENO, buf, std::min(max_bytes, sizeof buf));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Nothing;
  if (n <= 0) return Input::End;
  out.append(buf, static_cast<size_t>(n));
  return Input::Data;
}

}  // namespace pc::desktop::terminal
