// The emulated Sound Blaster: DSP at base 220h (interrupt 7, DMA 1) with reset, read data,
// read status and write ports. It answers only while sound::sb_present(); otherwise its
// ports behave as if nothing were plugged in.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint16_t SB_BASE = 0x220;
constexpr uint8_t SB_IRQ = 7;
constexpr uint8_t SB_DMA = 1;
constexpr uint16_t SB_RESET = 0x06, SB_READ = 0x0A, SB_WRITE = 0x0C, SB_STATUS = 0x0E;
constexpr uint8_t DSP_READY = 0xAA;
constexpr uint8_t DSP_DIRECT_DAC = 0x10, DSP_SPEAKER_ON = 0xD1, DSP_SPEAKER_OFF = 0xD3;

void soundblaster_reset();  // attaches the ports; DSP idle, speaker off

}  // namespace pc
