/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. Output goes from byte to
 * glyph by table lookup and is then encoded; typed text goes the other way, decoded from UTF-8
 * first and then searched for in the upper table.
 */
#include "platform/hosts/input/cp437.h"

#include <array>

namespace pc {

namespace {

// Indexed by the byte itself, 0x00 to 0x1F.
constexpr std::array<char32_t, 32> LOW_GLYPHS = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by the byte minus 0x80; cp437_from_unicode searches the same table backwards, so one
// edit changes both directions.
constexpr std::array<char32_t, 128> HIGH_GLYPHS = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

bool stays_control(uint8_t c) { return c == 7 || c == 8 || c == 10 || c == 13; }

// Three bytes are enough, as every glyph in the tables lies below 0x10000. The full block 0x2588
// becomes E2 96 88.
void append_utf8(std::string& out, char32_t u) {
  auto byte = [&](uint32_t v) { out.push_back(static_cast<char>(v)); };
  const auto v = static_cast<uint32_t>(u);
  if (v < 0x80) {
    byte(v);
  } else if (v < 0x800) {
    byte(0xC0 | (v >> 6));
    byte(0x80 | (v & 0x3F));
  } else {
    byte(0xE0 | (v >> 12));
    byte(0x80 | ((v >> 6) & 0x3F));
    byte(0x80 | (v & 0x3F));
  }
}

}  // namespace

char32_t cp437_glyph(uint8_t c) {
  if (c < 0x20) return LOW_GLYPHS[c];
  if (c == 0x7F) return U'\u2302';
  if (c < 0x80) return c;
  return HIGH_GLYPHS[c - 0x80];
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    // Where char is signed, bytes from 0x80 up are negative; the cast keeps the table index in
    // range.
    const auto c = static_cast<uint8_t>(ch);
    if (stays_control(c)) out.push_back(ch);
    else append_utf8(out, cp437_glyph(c));
  }
  return out;
}

// The symbols for 0x01 to 0x1F and 0x7F are not searched, so a typed one gives nothing. The letter
// 0x00E9 is at index 2 and gives 0x82.
std::optional<uint8_t> cp437_from_unicode(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<uint8_t>(u);
  for (int i = 0; i < 128; ++i)
    if (HIGH_GLYPHS[i] == u) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

std::u32string utf8_decode(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence, such as a stray continuation byte.
    const int extra = lead < 0x80         ? 0
                      : (lead >> 5) == 6  ? 1
                      : (lead >> 4) == 14 ? 2
                      : (lead >> 3) == 30 ? 3
                                          : -1;
    // The second test also catches a sequence cut off by the end of the text, before the loop
    // below could read past it.
    if (extra < 0 || i + extra >= utf8.size()) {
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<uint8_t>(utf8[i + k]);
      ok = ok && (b >> 6) == 2;
      u = (u << 6) | (b & 0x3F);
    }
    if (ok) out.push_back(u);
    // After a bad sequence only the lead is skipped, so the next byte gets its own chance: C3 41
    // still yields A.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

}  // namespace pc
