// The timer chip (8253/8254 at ports 40h..43h) and the speaker port 61h. Channel 0 raises
// the timer interrupt (INT 08h) once per period; channel 2 in mode 0 drives the PC speaker.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_CHANNEL2 = 0x42;
constexpr uint16_t PIT_CONTROL = 0x43;
constexpr uint16_t SPEAKER_PORT = 0x61;    // bit 0: channel 2 gate, bit 1: speaker data
constexpr uint16_t BIOS_TICKS_OFF = 0x6C;  // 0040:006C, the time-of-day count

// INT 08h. The power-on handler is the BIOS's, which counts the time of day.
using IrqHandler = void (*)();
IrqHandler timer_vector();
void set_timer_vector(IrqHandler h);
void bios_timer_tick();

// Emulated time of the device access being made: the tick inside the timer interrupt,
// otherwise the present.
uint64_t device_time();

uint32_t pit_period(int channel);  // the loaded count, 1..65536 (a written 0 is 65536)
uint8_t pit_mode(int channel);

void pit_reset();  // attaches the ports and follows emulated time

}  // namespace pc
