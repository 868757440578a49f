/*
 * A new thread inherits its creator's signal mask, so all signals are blocked just while it is
 * created.
 */
#include "platform/hosts/desktop/window/thread_without_signals.h"

#include <signal.h>

namespace pc::desktop {

std::thread thread_without_signals(std::function<void()> f) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread t(std::move(f));
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return t;
}

}  // namespace pc::desktop
