#include "platform/hosts/input/bios_key.h"

#include <cstring>

namespace pc {

std::optional<BiosKey> alt_key(char c) {
  // Letter keys by their scan codes, row by row of the PC keyboard.
  static constexpr struct {
    const char* keys;
    uint8_t first;
  } ROWS[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& row : ROWS)
    if (const char* p = c ? std::strchr(row.keys, c) : nullptr)
      return extended(static_cast<uint8_t>(row.first + (p - row.keys)));
  // Alt+1..9, 0 are 120..129.
  if (c >= '1' && c <= '9') return extended(static_cast<uint8_t>(120 + c - '1'));
  if (c == '0') return extended(129);
  return std::nullopt;
}

}  // namespace pc
