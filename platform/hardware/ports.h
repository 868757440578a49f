// The emulated PC's I/O port bus: each port has at most one device handler.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

using PortRead = std::function<uint8_t()>;
using PortWrite = std::function<void(uint8_t)>;

// Devices attach their ports at reset, under the device's name in the port map
// (port_map.h). A port has one device: attaching a taken port is a programming error, and
// aborts with a message naming the port and both devices.
void port_attach(uint16_t port, const char* device, PortRead rd, PortWrite wr);
// The device attached at the port, or nullptr.
const char* port_device(uint16_t port);
void ports_reset();

uint8_t inb(uint16_t port);           // IN AL,DX
void outb(uint16_t port, uint8_t v);  // OUT DX,AL

// A port no device answers: a read gives FFh and a write is lost, both traced (trace.h).
// Also a device's port while the device is switched off (the Sound Blaster taken out).
uint8_t port_unanswered_read(uint16_t port);
void port_unanswered_write(uint16_t port, uint8_t v);

}  // namespace pc
