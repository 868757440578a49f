#include "platform/hardware/refresh.h"

#include <numeric>

namespace pc {

Refresh Refresh::of_dots(uint64_t num, uint64_t den) {
  if (den == 0) den = 1;
  const uint64_t g = std::gcd(num, den);
  return g == 0 ? Refresh{} : Refresh{num / g, den / g};
}

Refresh Refresh::of_millihertz(uint64_t mhz) { return of_dots(DOT_CLOCK_HZ * 1000, mhz ? mhz : 1); }

uint64_t Refresh::dots(uint64_t frames) const {
  // Frames up to 10^9 times a numerator up to 2.5 * 10^10 need more than 64 bits.
  return static_cast<uint64_t>(uint128{frames} * num / den);
}

uint64_t Refresh::frame_at(uint64_t t) const {
  // The largest n with floor(n * num / den) <= t, that is n * num < (t + 1) * den.
  return static_cast<uint64_t>(((uint128{t} + 1) * den - 1) / num);
}

}  // namespace pc
