// The BIOS keyboard buffer: what the host's key events become, as (scan code, character).
#pragma once
#include <cstdint>

namespace pc {

constexpr int KEYBOARD_BUFFER_SIZE = 15;  // the BIOS ring holds 15 keys

// Scan codes of keys without a character code, as the PC keyboard sends them.
namespace scan {
constexpr uint8_t F1 = 59, F10 = 68, HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79,
                  DOWN = 80, PGDN = 81, INSERT = 82, DEL = 83;
}

// Host side: a key with a character code (scan may be 0) or, with ch = 0, an extended key.
// Returns false when the buffer is full (the key is lost, as the BIOS beeps and drops it).
bool keyboard_push(uint8_t ch, uint8_t scan_code = 0);
void keyboard_clear();
bool keyboard_empty();
// Program side: takes the oldest key; returns (scan << 8) | ch.
uint16_t keyboard_pop();

}  // namespace pc
