// An opt-in trace of the emulated PC for debugging, on the error stream: with TRILUXOR_TRACE
// set (to anything but 0) at power-on, the reads and writes of ports no device answers, the
// BIOS and DOS calls and each retrace, every line with the frame it falls in. It is the one
// place below the hosts that reaches the outside world, and only when asked to.
#pragma once
#include <cstdint>

namespace pc {

namespace trace_detail {
extern bool g_on;
}

// Power-on: the trace on or off from the environment, the frame count back to 0.
void trace_reset();
// Callers test this before they format anything, so the trace off costs one branch.
inline bool tracing() { return trace_detail::g_on; }
// One line, "trace: frame F: " and the printf-style text; F counts the retraces so far.
[[gnu::format(printf, 1, 2)]] void trace(const char* format, ...);
// At each retrace start (emulated time t_dots): counts the frame and traces it.
void trace_retrace(uint64_t t_dots);

}  // namespace pc
