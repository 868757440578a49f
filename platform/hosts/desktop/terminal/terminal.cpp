#include "platform/hosts/desktop/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace pc::desktop::terminal {

namespace {

// How long a read waits at most while the terminal belongs to another job, before it looks
// again whether it is back.
constexpr long AWAY_WAIT_MS = 50;

termios g_saved{}, g_keys{};
volatile sig_atomic_t g_have_saved = 0;
volatile sig_atomic_t g_want_keys = 0;  // between the save and the restore
// The terminal may not be in the key mode: the program was in the background or stopped,
// and the shell has set its own mode meanwhile.
volatile sig_atomic_t g_away = 0;
// A pipe the continue writes to, so that a read waiting without limit wakes up to take the
// terminal back, whichever thread the signal reached.
int g_wake[2] = {-1, -1};

termios keys_mode(termios t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  return t;
}

// The terminal's foreground is another process group: a shell's background job must not
// read it (SIGTTIN) nor set its mode (SIGTTOU). A terminal that is not the controlling
// one has no foreground.
bool in_background() {
  const pid_t fg = tcgetpgrp(STDIN_FILENO);
  return fg != -1 && fg != getpgrp();
}

// Sets the mode without the stop that a background process group would get, should the
// program be sent to the background between the check and the setting.
void set_mode(const termios& t) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &old);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &t);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void sleep_ms(long ms) {
  const timespec t{0, ms * 1000000L};
  nanosleep(&t, nullptr);
}

}  // namespace

void save_and_enter_keys_mode() {
  if (!input_is_tty()) return;
  if (g_wake[0] < 0 && pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  g_want_keys = 1;
  g_away = 1;
  keys_are_ours();
}

void restore() {
  g_want_keys = 0;
  if (g_have_saved && !in_background()) set_mode(g_saved);
}

void continued() {
  g_away = 1;
  if (g_wake[1] >= 0) {
    const int saved_errno = errno;
    const char b = 0;
    [[maybe_unused]] const ssize_t n = write(g_wake[1], &b, 1);  // full: a wake is waiting
    errno = saved_errno;
  }
}

bool keys_are_ours() {
  if (!g_want_keys) return true;
  if (in_background()) {
    g_away = 1;
    return false;
  }
  if (g_away) {
    // The mode to restore is the one the terminal had when it first became the program's.
    if (!g_have_saved && tcgetattr(STDIN_FILENO, &g_saved) == 0) {
      g_keys = keys_mode(g_saved);
      g_have_saved = 1;
    }
    if (g_have_saved) set_mode(g_keys);
    g_away = 0;
  }
  return true;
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
  if (!keys_are_ours()) {
    const long wait = timeout_ms < 0 ? AWAY_WAIT_MS : std::min(long{timeout_ms}, AWAY_WAIT_MS);
    if (wait > 0) sleep_ms(wait);
    return Input::Nothing;
  }
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  const int r = poll(p, g_wake[0] >= 0 ? 2 : 1, timeout_ms);
  if (r < 0) return errno == EINTR ? Input::Nothing : Input::End;
  if (r == 0) return Input::Nothing;
  if (p[1].revents & POLLIN) {  // continued: the caller reads again, in the key mode
    char drain[16];
    while (read(g_wake[0], drain, sizeof drain) > 0) {
    }
    return Input::Nothing;
  }
  char buf[256];
  const ssize_t n = read(STDIN_FILENO, buf, std::min(max_bytes, sizeof buf));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Input::Nothing;
  if (n <= 0) return Input::End;
  out.append(buf, static_cast<size_t>(n));
  return Input::Data;
}

}  // namespace pc::desktop::terminal
