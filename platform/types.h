// Fixed-width integers and the explicit wrap-around helpers the demo's arithmetic uses.
#pragma once
#include <cstdint>

namespace pc {

// Arithmetic at a declared width: operands are widened, the result keeps the low bits.
// Conversions to narrower signed types are modular in C++20, so these never invoke UB.
constexpr int16_t wrap16(int32_t v) { return static_cast<int16_t>(v); }
constexpr uint16_t wrapu16(int32_t v) { return static_cast<uint16_t>(v); }
constexpr int8_t wrap8(int32_t v) { return static_cast<int8_t>(v); }
constexpr uint8_t wrapu8(int32_t v) { return static_cast<uint8_t>(v); }

// 32-bit signed sum, difference and product keeping the low 32 bits.
constexpr int32_t add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Signed division truncating toward zero; INT32_MIN / -1 wraps as the 386 result would trap,
// which no caller can reach, so it is defined here as the wrapped value.
constexpr int32_t div32(int32_t a, int32_t b) {
  return (b == -1) ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a / b;
}
// Arithmetic right shift (rounds toward minus infinity), defined for negative values in C++20.
constexpr int32_t sar32(int32_t v, unsigned n) { return v >> n; }

}  // namespace pc
