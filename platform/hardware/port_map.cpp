#include "platform/hardware/port_map.h"

namespace pc {

namespace {

constexpr PortRange PORT_MAP[] = {
    {0x021, 0x021, "interrupt controller"},  // mask register
    {0x040, 0x043, "timer chip"},            // channels 0 to 2, mode control (written only)
    {0x061, 0x061, "timer chip"},            // port B: channel 2's gate, the speaker's data
    {0x226, 0x226, "Sound Blaster"},         // DSP reset (answers only while the card is in)
    {0x22A, 0x22A, "Sound Blaster"},         // DSP read data
    {0x22C, 0x22C, "Sound Blaster"},         // DSP write command, write status
    {0x22E, 0x22E, "Sound Blaster"},         // DSP read status
    {0x3C7, 0x3C9, "VGA"},                   // DAC read index, write index, data
    {0x3D4, 0x3D5, "VGA"},                   // CRT controller index, data
    {0x3DA, 0x3DA, "VGA"},                   // input status 1: the retrace, and time moving
};

}  // namespace

std::span<const PortRange> port_map() { return PORT_MAP; }

const char* port_map_device(uint16_t port) {
  for (const PortRange& r : PORT_MAP)
    if (port >= r.first && port <= r.last) return r.device;
  return nullptr;
}

}  // namespace pc
