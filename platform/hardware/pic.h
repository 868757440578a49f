// The primary interrupt controller, as far as the emulated devices need it: the mask
// register at port 21h decides which interrupt lines reach the processor.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint16_t PIC_MASK_PORT = 0x21;
constexpr uint8_t PIC_POWER_ON_MASK = 0xB8;  // timer, keyboard, cascade, COM1/2, disk

bool irq_enabled(unsigned line);
void pic_reset();  // attaches the port; the BIOS mask

}  // namespace pc
