// The emulated PC's I/O ports in one table: each port a device answers, and that device. The
// devices attach their ports at power-on under the names written here (ports.h).
#pragma once
#include <cstdint>
#include <span>

namespace pc {

struct PortRange {
  uint16_t first, last;
  const char* device;
};

// In port order; a port in no range has no device (it reads FFh).
std::span<const PortRange> port_map();
// The device the map names for a port, or nullptr.
const char* port_map_device(uint16_t port);

}  // namespace pc
