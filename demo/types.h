// The demo's data types: fixed-width integers, length-prefixed strings, records.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/dos/bios.h"
#include "platform/hardware/memory.h"
#include "platform/types.h"

namespace pc_types {

using BYTE = uint8_t;
using CHAR = uint8_t;  // a code page 437 character

// string(255): a length byte followed by up to 255 characters; s[0] is the length and
// s[1..len] the characters, as the demo indexes them.
struct PStr {
  uint8_t b[256] = {};
  uint8_t& operator[](int i) { return b[i]; }
  uint8_t operator[](int i) const { return b[i]; }
  int len() const { return b[0]; }
  std::string_view view() const { return {reinterpret_cast<const char*>(b + 1), b[0]}; }
  static PStr of(std::string_view s) {
    PStr p;
    size_t n = s.size() > 255 ? 255 : s.size();
    p.b[0] = static_cast<uint8_t>(n);
    std::memcpy(p.b + 1, s.data(), n);
    return p;
  }
};

struct Particle {
  uint16_t X;
  uint16_t Y;
  int8_t DX;
  int8_t DY;
};

struct Point16 {
  uint16_t X;
  uint16_t Y;
};

}  // namespace pc_types
