/*
 * Installs handlers that put the terminal back before a signal ends the program, keeping each
 * earlier action in g_previous so that uninstall can reinstate it. While graphics are on, the
 * first quit signal only sets a flag, which take_quit_request reads and clears.
 */
#include "platform/hosts/desktop/signals.h"

#include <csignal>

#include "platform/hosts/desktop/terminal.h"

namespace pc::desktop::signals {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

volatile sig_atomic_t g_graphics = 0;
volatile sig_atomic_t g_quit = 0;
struct sigaction g_previous[NSIG];

// Restores the terminal and lets the signal take its default course (end, core dump).
void die_by(int sig) {
  terminal::restore();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_quit(int sig) {
  if (g_graphics && !g_quit) g_quit = 1;
  else die_by(sig);
}

void on_crash(int sig) { die_by(sig); }

void handle(int sig, void (*fn)(int)) {
  struct sigaction sa{};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  // Leaves the signal unblocked inside its own handler, so that the raise in die_by takes effect
  // at once and not after the handler returns.
  sa.sa_flags = SA_NODEFER;
  sigaction(sig, &sa, &g_previous[sig]);
}

}  // namespace

void install() {
  for (const int s : QUIT_SIGNALS) handle(s, on_quit);
  for (const int s : CRASH_SIGNALS) handle(s, on_crash);
}

void uninstall() {
  for (const int s : QUIT_SIGNALS) sigaction(s, &g_previous[s], nullptr);
  for (const int s : CRASH_SIGNALS) sigaction(s, &g_previous[s], nullptr);
}

void set_graphics(bool on) { g_graphics = on ? 1 : 0; }

bool take_quit_request() {
  if (!g_quit) return false;
  g_quit = 0;
  return true;
}

}  // namespace pc::desktop::signals
