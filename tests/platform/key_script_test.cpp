// Key scripts, as --keys and the desktop programs' --record-keys share them: each item gives
// the character and PC scan code the keyboard delivers, from the PC keyboard's code table.
#include <gtest/gtest.h>

#include <string>

#include "platform/hosts/input/key_script.h"

namespace {

// Parses key scripts and compares frame, character and scan code for each kind of item, then the
// grouping of keys by frame and the error text for bad items. A script maps a frame number to a
// list of keys, which parse_key_script fills, returning false with an error when an item is wrong.
struct Item {
  const char* text;
  long frame;
  uint8_t ch, scan;
};

TEST(KeyScriptParser, EveryKindOfKeyGivesItsCharacterAndScanCode) {
  // The first colon ends the frame number, so "2::" is a colon. A lone # is that character, while
  // digits after it give a character code.
  const Item items[] = {
      {"1:a", 1, 'a', 0},
      {"7:~", 7, '~', 0},
      {"7:!", 7, '!', 0},
      {"2::", 2, ':', 0},
      {"3:space", 3, ' ', 0x39},
      {"4:esc", 4, 27, 0x01},
      {"5:enter", 5, 13, 0x1C},
      {"6:ctrl-x", 6, 24, 0x2D},
      {"6:ctrl-y", 6, 25, 0x15},
      {"6:ctrl-z", 6, 26, 0x2C},
      {"8:del", 8, 0, 83},
      {"9:f1", 9, 0, 59},
      {"9:f10", 9, 0, 68},
      {"10:#0", 10, 0, 0},
      {"10:#255", 10, 255, 0},
      {"11:#", 11, '#', 0},
      {"1000000000:x", 1000000000, 'x', 0},
  };
  for (const Item& item : items) {
    pc::KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script(item.text, script, error)) << item.text << ": " << error;
    ASSERT_EQ(script.size(), 1u) << item.text;
    const auto& [frame, keys] = *script.begin();
    EXPECT_EQ(frame, item.frame) << item.text;
    ASSERT_EQ(keys.size(), 1u) << item.text;
    EXPECT_EQ(keys[0].ch, item.ch) << item.text;
    EXPECT_EQ(keys[0].scan, item.scan) << item.text;
  }
}

TEST(KeyScriptParser, AnyWhitespaceSeparatesAndOneFrameKeepsItsOrder) {
  pc::KeyScript script;
  std::string error;
  // Frame 5 keeps b, c, b in text order, with the repeat, although an item for frame 3 stands
  // between them.
  ASSERT_TRUE(parse_key_script("\n 5:b\t3:a\r\n5:c 5:b", script, error)) << error;
  ASSERT_EQ(script.size(), 2u);
  ASSERT_EQ(script[5].size(), 3u);
  EXPECT_EQ(script[5][0].ch, 'b');
  EXPECT_EQ(script[5][1].ch, 'c');
  EXPECT_EQ(script[5][2].ch, 'b');
  EXPECT_EQ(script[3][0].ch, 'a');
  EXPECT_TRUE(parse_key_script("", script, error)) << "an empty script has no keys";
}

TEST(KeyScriptParser, BadItemsAreNamed) {
  // The cases lie just outside the limits: frames run from 1 to 1,000,000,000 without a sign,
  // function keys from f1 to f10, and codes up to 255. The twenty nines do not fit 64 bits.
  for (const char* bad :
       {"a", "5", "5:", ":a", "0:a", "-1:a", "+1:a", "1000000001:a", "99999999999999999999:a",
        "5:ab", "5:Esc", "5:f0", "5:f11", "5:#256", "5:#1000", "5:\x7f", "x5:a"}) {
    pc::KeyScript script;
    std::string error;
    // A good item goes first, so the error must pick out the bad one and not quote the whole
    // script.
    EXPECT_FALSE(parse_key_script(std::string("1:a ") + bad, script, error)) << bad;
    EXPECT_EQ(error, std::string("bad key item: ") + bad);
  }
}

}  // namespace
