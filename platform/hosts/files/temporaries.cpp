#include "platform/hosts/files/temporaries.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace pc {

namespace {

constexpr int FREE = -1, TAKEN = -2;  // a slot's folder before its name is in place

// Fixed storage, so that a signal handler reads it without allocating or locking.
struct Slot {
  std::atomic<int> folder{FREE};
  char name[NAME_MAX + 1];
};
static_assert(std::atomic<int>::is_always_lock_free);

Slot g_slots[16];

constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                  SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2};

void remove_and_end(int sig) {
  temporaries_remove();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

int temporary_add(int folder_fd, const char* name) {
  if (std::strlen(name) > NAME_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
    int free = FREE;
    if (!g_slots[i].folder.compare_exchange_strong(free, TAKEN)) continue;
    std::strcpy(g_slots[i].name, name);
    g_slots[i].folder.store(folder_fd);
    return i;
  }
  return -1;
}

void temporary_forget(int slot) {
  if (slot >= 0) g_slots[slot].folder.store(FREE);
}

void temporaries_remove() {
  const int saved_errno = errno;
  for (Slot& s : g_slots)
    if (const int folder = s.folder.load(); folder >= 0) unlinkat(folder, s.name, 0);
  errno = saved_errno;
}

void temporaries_remove_on_signals() {
  for (const int sig : ENDING_SIGNALS) {
    // A signal ignored from the start (nohup's SIGHUP) stays ignored.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction sa {};
    sa.sa_handler = remove_and_end;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER | SA_RESETHAND;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace pc
