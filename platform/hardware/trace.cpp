/*
 * Formats each message into a fixed buffer and prints it with a frame count that trace_reset
 * clears and trace_retrace advances; trace itself never tests the switch.
 */
#include "platform/hardware/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hardware/clock.h"

namespace pc {

namespace trace_detail {
bool g_on = false;
}

namespace {
uint64_t g_frame = 0;
}

void trace_reset() {
  const char* v = std::getenv("TRILUXOR_TRACE");
  // An empty value also means off, while "00" turns the trace on.
  trace_detail::g_on = v && *v && std::strcmp(v, "0") != 0;
  g_frame = 0;
}

void trace(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Text beyond 255 characters is cut.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "trace: frame %llu: %s\n", static_cast<unsigned long long>(g_frame), text);
}

void trace_retrace(uint64_t t_dots) {
  if (!tracing()) return;
  // Counted before tracing, so the first retrace's line already says frame 1.
  ++g_frame;
  trace("retrace %llu at %.6f s", static_cast<unsigned long long>(g_frame),
        static_cast<double>(t_dots) / DOT_CLOCK_HZ);
}

}  // namespace pc
