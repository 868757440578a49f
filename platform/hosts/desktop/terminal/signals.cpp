#include "platform/hosts/desktop/terminal/signals.h"

#include <csignal>
#include <utility>
#include <vector>

#include "platform/hosts/desktop/terminal/terminal.h"
#include "platform/hosts/files/temporaries.h"

namespace pc::desktop::signals {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
// Every other signal whose default ends the program: crashes and core dumps, timers, the
// user's and the real-time signals.
constexpr int ENDING_SIGNALS[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT, SIGQUIT,
                                  SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ,   SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGPROF, SIGIO,   SIGVTALRM, SIGPWR,  SIGSTKFLT};

volatile sig_atomic_t g_graphics = 0;
volatile sig_atomic_t g_quit = 0;
struct sigaction g_previous[NSIG];

// Restores the terminal, removes the outputs not yet complete and lets the signal take its
// default course (end, core dump).
void die_by(int sig) {
  terminal::restore();
  temporaries_remove();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_quit(int sig) {
  if (g_graphics && !g_quit) g_quit = 1;
  else die_by(sig);
}

// The shell sets its own terminal mode when the program stops; the next read of the keys
// takes them back, in the foreground.
void on_continue(int) { terminal::continued(); }

void handle(int sig, void (*fn)(int)) {
  struct sigaction sa {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_NODEFER;
  sigaction(sig, &sa, &g_previous[sig]);
}

// Each signal this file takes over, with its handler.
std::vector<std::pair<int, void (*)(int)>> handlers() {
  std::vector<std::pair<int, void (*)(int)>> all;
  for (const int s : QUIT_SIGNALS) all.emplace_back(s, on_quit);
  for (const int s : ENDING_SIGNALS) all.emplace_back(s, die_by);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) all.emplace_back(s, die_by);
  all.emplace_back(SIGCONT, on_continue);
  // A write to a closed pipe fails with an error, which ends the output already.
  all.emplace_back(SIGPIPE, SIG_IGN);
  return all;
}

}  // namespace

void install() {
  for (const auto& [s, fn] : handlers()) handle(s, fn);
}

void uninstall() {
  for (const auto& [s, fn] : handlers()) sigaction(s, &g_previous[s], nullptr);
}

void set_graphics(bool on) { g_graphics = on ? 1 : 0; }

bool take_quit_request() {
  if (!g_quit) return false;
  g_quit = 0;
  return true;
}

}  // namespace pc::desktop::signals
