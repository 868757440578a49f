/*
 * Queues keys first in, first out, each packed as one word with the scan code in the high byte.
 */
#include "platform/hardware/keyboard.h"

#include <deque>

namespace pc {

namespace {
std::deque<uint16_t> g_buffer;
}

bool keyboard_push(uint8_t ch, uint8_t scan_code) {
  if (g_buffer.size() >= KEYBOARD_BUFFER_SIZE) return false;
  g_buffer.push_back(static_cast<uint16_t>((scan_code << 8) | ch));
  return true;
}

void keyboard_clear() { g_buffer.clear(); }
bool keyboard_empty() { return g_buffer.empty(); }

uint16_t keyboard_pop() {
  // An empty buffer gives 0 at once instead of waiting for a key.
  if (g_buffer.empty()) return 0;
  const uint16_t k = g_buffer.front();
  g_buffer.pop_front();
  return k;
}

}  // namespace pc
