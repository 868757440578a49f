/*
 * Reports a run's progress on standard error, limited by a steady clock so that update() can be
 * called for every frame. Output begins after the quiet start and then keeps to the period for a
 * terminal or a log.
 */
#include "tools/capture/progress.h"

#include <unistd.h>
#include <cstdio>

namespace {
constexpr auto QUIET_START = std::chrono::seconds(3);  // short runs print nothing
constexpr auto TERMINAL_PERIOD = std::chrono::milliseconds(200);
constexpr auto LOG_PERIOD = std::chrono::seconds(10);
}  // namespace

Progress::Progress(long total)
    : total_(total), terminal_(isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}

void Progress::update(long done) {
  const auto now = Clock::now();
  if (now - start_ < QUIET_START) return;
  // shown_ is tested first because last_shown_ means nothing before the first line.
  if (shown_ && now - last_shown_ < (terminal_ ? TERMINAL_PERIOD : LOG_PERIOD)) return;
  last_shown_ = now;
  show(done);
}

void Progress::show(long done) {
  const char* format = terminal_ ? "\rtriluxor-capture: frame %ld / %ld"
                                 : "triluxor-capture: frame %ld / %ld\n";
  std::fprintf(stderr, format, done, total_);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::finish(long done) {
  // A run that stayed silent gets no closing line either.
  if (!shown_) return;
  show(done);
  if (terminal_) std::fputc('\n', stderr);
}
