// The emulated PC's I/O port bus: each port has at most one device handler.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

using PortRead = std::function<uint8_t()>;
using PortWrite = std::function<void(uint8_t)>;

// Devices attach here (vga, sound blaster, timer); a port with no device reads 0xFF and
// swallows writes.
void port_attach(uint16_t port, PortRead rd, PortWrite wr);
void port_detach(uint16_t port);
void ports_reset();

uint8_t inb(uint16_t port);           // IN AL,DX
void outb(uint16_t port, uint8_t v);  // OUT DX,AL

}  // namespace pc
