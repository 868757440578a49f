#include "platform/hosts/input/term_keys.h"

#include <algorithm>

#include "platform/hosts/input/cp437.h"

namespace pc {

namespace {

constexpr char ESC = 0x1B;
constexpr size_t MAX_CSI = 16;  // longer "sequences" are noise, not keys
constexpr size_t WAIT = 0;      // decode_* result: the token is not complete yet

// Keys of "ESC [ n ~" by n (VT220 and xterm numbering).
// clang-format off
std::optional<BiosKey> tilde_key(int n) {
  switch (n) {
    case 1: case 7: return extended(scan::HOME);
    case 2: return extended(scan::INSERT);
    case 3: return extended(scan::DEL);
    case 4: case 8: return extended(scan::END);
    case 5: return extended(scan::PGUP);
    case 6: return extended(scan::PGDN);
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 10);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 11);
    case 23: case 24: return function_key(n - 12);
    default: return std::nullopt;
  }
}
// clang-format on

// Keys named by the final letter of "ESC [ ... X" or "ESC O X".
std::optional<BiosKey> letter_key(char final) {
  switch (final) {
    case 'A': return extended(scan::UP);
    case 'B': return extended(scan::DOWN);
    case 'C': return extended(scan::RIGHT);
    case 'D': return extended(scan::LEFT);
    case 'H': return extended(scan::HOME);
    case 'F': return extended(scan::END);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return function_key(final - 'P' + 1);
    case 'Z': return extended(scan_code::TAB);  // Shift+Tab
    default: return std::nullopt;
  }
}

void put(std::optional<BiosKey> k, std::vector<BiosKey>& out) {
  if (k) out.push_back(*k);
}

}  // namespace

void TermKeyDecoder::feed(std::string_view bytes, std::vector<BiosKey>& out) {
  buf_.append(bytes);
  decode(false, out);
}

void TermKeyDecoder::flush(std::vector<BiosKey>& out) { decode(true, out); }

void TermKeyDecoder::decode(bool final, std::vector<BiosKey>& out) {
  size_t at = 0;
  while (at < buf_.size()) {
    const size_t used = decode_one(at, final, out);
    if (used == WAIT) break;
    at += used;
  }
  buf_.erase(0, at);
}

size_t TermKeyDecoder::decode_one(size_t at, bool final, std::vector<BiosKey>& out) {
  const auto b = static_cast<uint8_t>(buf_[at]);
  const bool cr_before = after_cr_;
  after_cr_ = false;
  if (b == ESC) return decode_escape(at, final, out);
  if (b >= 0x80) return decode_utf8(at, final, out);
  if (b == 0x7F || b == 0x08) {
    out.push_back(KEY_BACKSPACE);
  } else if (b == '\r') {
    out.push_back(KEY_ENTER);
    after_cr_ = lf_is_enter_;
  } else if (b == '\n' && lf_is_enter_) {
    if (!cr_before) out.push_back(KEY_ENTER);
  } else if (b == '\t') {
    out.push_back(KEY_TAB);
  } else {
    out.push_back({b, 0});
  }
  return 1;
}

size_t TermKeyDecoder::decode_escape(size_t at, bool final, std::vector<BiosKey>& out) {
  if (at + 1 >= buf_.size()) {
    if (final) out.push_back(KEY_ESC);
    return final ? 1 : WAIT;
  }
  const char next = buf_[at + 1];
  if (next == '[') {
    const size_t used = decode_csi(at, out);
    if (used != WAIT || !final) return used;
  } else if (next == 'O') {
    if (at + 2 < buf_.size()) {
      put(letter_key(buf_[at + 2]), out);
      return 3;
    }
    if (!final) return WAIT;
  } else if (const auto alt = alt_key(next)) {
    out.push_back(*alt);
    return 2;
  }
  out.push_back(KEY_ESC);  // Esc itself; what follows is decoded on its own
  return 1;
}

// "ESC [ params final": parameters are digits and ';', the first number selects the key.
size_t TermKeyDecoder::decode_csi(size_t at, std::vector<BiosKey>& out) {
  size_t i = at + 2;
  if (i < buf_.size() && buf_[i] == '[') {  // Linux console F1..F5: "ESC [ [ A".."E"
    if (i + 1 >= buf_.size()) return WAIT;
    const char c = buf_[i + 1];
    if (c >= 'A' && c <= 'E') out.push_back(function_key(c - 'A' + 1));
    return 4;
  }
  int first = -1;
  bool in_first = true;
  for (; i < buf_.size() && i - at < MAX_CSI; ++i) {
    const char c = buf_[i];
    if (c >= '0' && c <= '9') {
      // Capped: no key number has more than two digits, and a long run must not overflow.
      if (in_first) first = std::min((first < 0 ? 0 : first * 10) + (c - '0'), 1000);
    } else if (c == ';') {
      in_first = false;
    } else if (c >= 0x40 && c <= 0x7E) {
      put(c == '~' ? tilde_key(first) : letter_key(c), out);
      return i - at + 1;
    } else if (c < 0x20 || c > 0x3F) {
      return i - at;  // not a key sequence: drop what was read of it
    }
  }
  if (i - at >= MAX_CSI) return i - at;
  return WAIT;
}

size_t TermKeyDecoder::decode_utf8(size_t at, bool final, std::vector<BiosKey>& out) {
  const auto lead = static_cast<uint8_t>(buf_[at]);
  const size_t len = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
  if (len == 1) return 1;  // a stray continuation byte
  if (at + len > buf_.size()) return final ? buf_.size() - at : WAIT;
  const std::u32string u = utf8_decode(std::string_view(buf_).substr(at, len));
  if (u.size() != 1) return 1;
  if (const auto c = cp437_from_unicode(u[0])) out.push_back({*c, 0});
  return len;
}

}  // namespace pc
