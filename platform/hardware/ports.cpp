/*
 * Routes port reads and writes to the handlers attached in a table with one slot for each of the
 * 65,536 port numbers. An access without a handler falls through to the unanswered functions.
 */
#include "platform/hardware/ports.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/hardware/trace.h"

namespace pc {

namespace {
struct Port {
  const char* device = nullptr;
  PortRead rd;
  PortWrite wr;
};
std::array<Port, 0x10000> g_ports;
}  // namespace

void port_attach(uint16_t port, const char* device, PortRead rd, PortWrite wr) {
  Port& p = g_ports[port];
  // The device name doubles as the taken mark, so a device must attach under a non-null name, and
  // a repeated reset needs ports_reset first.
  if (p.device) {
    std::fprintf(stderr, "port %Xh: %s attaches a port %s has already taken\n", port, device,
                 p.device);
    std::abort();
  }
  p = {device, std::move(rd), std::move(wr)};
}

const char* port_device(uint16_t port) { return g_ports[port].device; }

// Only the few attached ports are cleared: rebuilding all 65,536 handlers is slow.
void ports_reset() {
  for (auto& p : g_ports)
    if (p.device) p = {};
}

uint8_t inb(uint16_t port) {
  const auto& p = g_ports[port];
  // A port attached without a read handler also reads FFh, as a write-only register does here.
  return p.rd ? p.rd() : port_unanswered_read(port);
}

void outb(uint16_t port, uint8_t v) {
  const auto& p = g_ports[port];
  if (p.wr) p.wr(v);
  else port_unanswered_write(port, v);
}

uint8_t port_unanswered_read(uint16_t port) {
  if (tracing()) trace("in %Xh: no device answers, FFh", port);
  return 0xFF;
}

void port_unanswered_write(uint16_t port, uint8_t v) {
  if (tracing()) trace("out %Xh, %02Xh: no device answers", port, v);
}

}  // namespace pc
