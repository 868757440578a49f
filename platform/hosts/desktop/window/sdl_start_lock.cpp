/*
 * Holds one process-wide lock, made on first use; being timed, it lets a waiter give up.
 */
#include "platform/hosts/desktop/window/sdl_start_lock.h"

namespace pc::desktop {

std::timed_mutex& sdl_start_lock() {
  static std::timed_mutex lock;
  return lock;
}

}  // namespace pc::desktop
