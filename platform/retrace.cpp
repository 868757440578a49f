/*
 * Passes each VGA retrace start to the trace, the sound, the host and the hooks, in that order.
 */
#include "platform/retrace.h"

#include <cstdint>
#include <vector>

#include "platform/hardware/sound.h"
#include "platform/hardware/trace.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host.h"

namespace pc {

namespace {

std::vector<RetraceHook> g_hooks;

void retrace_start(uint64_t t_dots) {
  trace_retrace(t_dots);
  sound::render_to(t_dots);
  host().retrace(t_dots);
  // A hook must not add another here: push_back could invalidate this loop's iterators.
  for (auto& h : g_hooks) h();
}

}  // namespace

void on_retrace(RetraceHook h) { g_hooks.push_back(std::move(h)); }

void retrace_reset() {
  g_hooks.clear();
  vga_on_retrace_start(retrace_start);
}

}  // namespace pc
