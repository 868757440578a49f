// Console text as UTF-8 and typed characters as code page 437.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/hosts/input/cp437.h"

namespace pc::desktop {
namespace {

TEST(Cp437, GlyphsOfKnownCodes) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x1B, U'\u2190'}, {0x41, U'A'},
               {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x84, U'\u00E4'}, {0xB0, U'\u2591'},
               {0xC9, U'\u2554'}, {0xE1, U'\u00DF'}, {0xFC, U'\u207F'}, {0xFE, U'\u25A0'},
               {0xFF, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndPrintableCodesComeBack) {
  std::set<char32_t> seen;
  for (int c = 0; c < 256; ++c) {
    const char32_t g = cp437_glyph(static_cast<uint8_t>(c));
    // Codes 0x00 and 0x20 both draw a space, so the insert at 0x20 finds it taken; no other repeat
    // is accepted.
    EXPECT_TRUE(seen.insert(g).second || c == 0x20) << "code " << c;
    const bool printable = (c >= 0x20 && c != 0x7F);
    if (printable) {
      // The space must come back as 0x20, not 0x00, and the no-break space as 0xFF.
      EXPECT_EQ(cp437_from_unicode(g), std::optional<uint8_t>(c)) << "code " << c;
    }
  }
  EXPECT_EQ(cp437_from_unicode(U'\u263A'), std::nullopt);  // would be Ctrl+A
  EXPECT_EQ(cp437_from_unicode(U'\u20AC'), std::nullopt);
}

TEST(Cp437, OutputKeepsLineControlsAndNeverEmitsEscape) {
  EXPECT_EQ(cp437_to_utf8("Hi\r\n\a\b"), "Hi\r\n\a\b");
  // With ESC turned into an arrow, the terminal prints "[2J" as text instead of clearing the
  // screen.
  EXPECT_EQ(cp437_to_utf8("\x1b[2J"), "\u2190[2J");
  EXPECT_EQ(cp437_to_utf8("\x84\xdb\x03"), "\u00E4\u2588\u2665");
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string out = cp437_to_utf8(all);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  // One code point per byte: controls kept as they are count too, and none may be dropped.
  EXPECT_EQ(utf8_decode(out).size(), 256u);
}

TEST(Cp437, Utf8DecodeSkipsMalformedBytes) {
  EXPECT_EQ(utf8_decode("a\xc3\xa4\xe2\x96\x88"), U"a\u00E4\u2588");
  // The literal is split because "\xc3b" would read as one hex escape. The broken lead byte must
  // not swallow the b after it, and the sequence cut off at the end yields nothing.
  EXPECT_EQ(utf8_decode("\xc3"
                        "b\xff\xe2\x96"),
            U"b");
}

}  // namespace
}  // namespace pc::desktop
