#include "platform/hardware/ports.h"

#include <array>

namespace pc {

namespace {
struct Port {
  PortRead rd;
  PortWrite wr;
};
std::array<Port, 0x10000> g_ports;
}  // namespace

void port_attach(uint16_t port, PortRead rd, PortWrite wr) {
  g_ports[port] = {std::move(rd), std::move(wr)};
}

void port_detach(uint16_t port) { g_ports[port] = {}; }

// Only the few attached ports are cleared: rebuilding all 65,536 handlers is slow.
void ports_reset() {
  for (auto& p : g_ports)
    if (p.rd || p.wr) p = {};
}

uint8_t inb(uint16_t port) {
  const auto& p = g_ports[port];
  return p.rd ? p.rd() : 0xFF;
}

void outb(uint16_t port, uint8_t v) {
  const auto& p = g_ports[port];
  if (p.wr) p.wr(v);
}

}  // namespace pc
