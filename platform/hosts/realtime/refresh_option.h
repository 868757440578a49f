// The --refresh HZ value of the desktop programs and the capture tool: a rate such as 60,
// 59.94 or 75, up to three decimals, from 30 to 240 Hz.
#pragma once
#include <optional>
#include <string>

#include "platform/hardware/refresh.h"

namespace pc {

constexpr unsigned MIN_REFRESH_HZ = 30, MAX_REFRESH_HZ = 240;

// nullopt for anything else (signs, blanks, exponents, more decimals, out of range).
std::optional<Refresh> parse_refresh_hz(const std::string& text);

// The words a usage error says of a value parse_refresh_hz refuses.
std::string refresh_hz_expected();

}  // namespace pc
