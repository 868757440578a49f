/*
 * Parses a refresh rate typed as text into whole millihertz, without floating point, and words the
 * message for what is accepted.
 */
#include "platform/hosts/realtime/refresh_option.h"

#include <cctype>

namespace pc {

std::optional<Refresh> parse_refresh_hz(const std::string& text) {
  uint64_t mhz = 0;
  int decimals = -1;  // -1 before the point
  size_t digits = 0;
  for (const char c : text) {
    if (c == '.' && decimals < 0) {
      // A second point, a fourth decimal or a tenth digit falls through to the rejection below.
      decimals = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && decimals < 3 && digits < 9) {
      mhz = mhz * 10 + uint64_t(c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || decimals == 0) return std::nullopt;
  // Scales to three decimals: "70.1" arrives as 701 with one decimal and becomes 70100.
  for (int d = decimals < 0 ? 0 : decimals; d < 3; ++d) mhz *= 10;
  if (mhz < MIN_REFRESH_HZ * 1000 || mhz > MAX_REFRESH_HZ * 1000) return std::nullopt;
  return Refresh::of_millihertz(mhz);
}

std::string refresh_hz_expected() {
  return "a rate in hertz from " + std::to_string(MIN_REFRESH_HZ) + " to " +
         std::to_string(MAX_REFRESH_HZ) + " with at most three decimals";
}

}  // namespace pc
