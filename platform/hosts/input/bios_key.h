// A key as the BIOS buffer takes it: a character code, or 0 and the PC scan code for keys
// without one. Shared by the terminal, window and web page key mappings.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/hardware/keyboard.h"

namespace pc {

struct BiosKey {
  uint8_t ch;
  uint8_t scan = 0;
  bool operator==(const BiosKey&) const = default;
};

namespace scan_code {
constexpr uint8_t ESC = 1, BACKSPACE = 14, TAB = 15, ENTER = 28, F11 = 133, F12 = 134;
}

constexpr BiosKey extended(uint8_t scan) { return {0, scan}; }
constexpr BiosKey function_key(int n) {  // F1..F12
  return extended(n <= 10 ? static_cast<uint8_t>(scan::F1 + n - 1)
                          : static_cast<uint8_t>(scan_code::F11 + n - 11));
}

constexpr BiosKey KEY_ESC{27, scan_code::ESC};
constexpr BiosKey KEY_ENTER{13, scan_code::ENTER};
constexpr BiosKey KEY_BACKSPACE{8, scan_code::BACKSPACE};
constexpr BiosKey KEY_TAB{9, scan_code::TAB};

// Alt with a letter (either case) or a digit: 0 and the scan code of that key.
std::optional<BiosKey> alt_key(char c);

}  // namespace pc
