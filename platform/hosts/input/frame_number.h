// Frame numbers and counts on the capture tool's command line and in key scripts.
#pragma once
#include <string_view>

// A run's emulated time in dots and its sound in samples stay far inside 64 bits up to this
// (about 165 days of the demo).
constexpr long MAX_FRAMES = 1'000'000'000;

// Decimal digits only, min to max; false for anything else (signs, spaces, overflow).
bool parse_number(std::string_view text, long min, long max, long& out);
