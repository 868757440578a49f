/*
 * Builds the number digit by digit and gives up at the first non-digit or once it passes max; out
 * is written only on success.
 */
#include "platform/hosts/input/frame_number.h"

bool parse_number(std::string_view text, long min, long max, long& out) {
  if (text.empty()) return false;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    if (n > max) return false;  // stops long before a long could overflow
  }
  if (n < min) return false;
  out = n;
  return true;
}
