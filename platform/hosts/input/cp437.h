// Code page 437 <-> Unicode for the text console: the console's bytes are shown as UTF-8 (in
// the terminal or a web page), and characters typed at a terminal, in the window or in the
// page become code page 437 codes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph of a code page 437 byte (0x00 shows as a space, 0x01..0x1F and 0x7F as the
// symbols the text screen draws for them).
char32_t cp437_glyph(uint8_t c);

// Console output as UTF-8. BEL, BS, LF and CR stay control characters, as on the text
// screen; every other byte is its glyph, so no byte can form a terminal escape sequence.
std::string cp437_to_utf8(std::string_view cp437);

// The code page 437 code of a typed character (0x20..0x7E, 0x80..0xFF), if it has one.
std::optional<uint8_t> cp437_from_unicode(char32_t u);

// Splits UTF-8 text into code points; malformed bytes are skipped.
std::u32string utf8_decode(std::string_view utf8);

}  // namespace pc
