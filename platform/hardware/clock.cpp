/*
 * Holds the emulated time and passes each advance to the listeners in order of registration.
 */
#include "platform/hardware/clock.h"

#include <map>

namespace pc {

namespace {
uint64_t g_now = 0;
int g_next_id = 0;
std::map<int, TimeListener> g_listeners;
}  // namespace

uint64_t clock_now() { return g_now; }

void clock_advance_to(uint64_t t) {
  if (t <= g_now) return;
  g_now = t;
  for (auto& [id, f] : g_listeners) f(t);
}

void clock_reset(uint64_t start_dots) {
  // The id counter runs on, so an id from before the reset cannot remove a newer listener.
  g_now = start_dots;
  g_listeners.clear();
}

int clock_listen(TimeListener f) {
  g_listeners[++g_next_id] = std::move(f);
  return g_next_id;
}

void clock_unlisten(int id) { g_listeners.erase(id); }

}  // namespace pc
