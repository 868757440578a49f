#include "objects/t_string.h"

#include <cstdint>
#include <cstring>

namespace DEMO_NS {

using pc_types::PStr;

namespace {

PStr slice(const PStr& s, int from, int count) {  // from is 1-based
  PStr r;
  r[0] = static_cast<uint8_t>(count);
  std::memcpy(r.b + 1, s.b + from, static_cast<size_t>(count));
  return r;
}

int hex_digit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int dec_digit(uint8_t c) { return (c >= '0' && c <= '9') ? c - '0' : -1; }

}  // namespace

PStr LEFT(const PStr& SOURCE, int16_t ANZAHL) {
  if (ANZAHL <= 0) return {};
  return slice(SOURCE, 1, ANZAHL < SOURCE.len() ? ANZAHL : SOURCE.len());
}

PStr RIGHT(const PStr& SOURCE, int16_t ANZAHL) {
  if (ANZAHL <= 0) return {};
  int n = ANZAHL < SOURCE.len() ? ANZAHL : SOURCE.len();
  return slice(SOURCE, SOURCE.len() - n + 1, n);
}

// Blanks, a sign, then decimal digits or "$" and hex digits up to the end of the text; the
// value must stay within 32-bit signed range, and its low 16 bits are the result.
int16_t FVAL(const PStr& TEXT) {
  int i = 1, n = TEXT.len();
  while (i <= n && TEXT[i] == ' ') ++i;
  bool negative = i <= n && TEXT[i] == '-';
  if (i <= n && (TEXT[i] == '-' || TEXT[i] == '+')) ++i;
  int base = 10;
  if (i <= n && TEXT[i] == '$') {
    base = 16;
    ++i;
  }
  if (i > n) return 0;
  int64_t value = 0;
  for (; i <= n; ++i) {
    int d = base == 16 ? hex_digit(TEXT[i]) : dec_digit(TEXT[i]);
    if (d < 0) return 0;
    value = value * base + d;
    if (value > INT32_MAX) return 0;
  }
  return pc::wrap16(static_cast<int32_t>(negative ? -value : value));
}

}  // namespace DEMO_NS
