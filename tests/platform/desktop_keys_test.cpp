// Terminal byte sequences and window key presses as BIOS keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/desktop/window/sdl_keys.h"
#include "platform/hosts/input/key_table.h"
#include "platform/hosts/input/term_keys.h"

namespace pc::desktop {
namespace {

using Keys = std::vector<BiosKey>;

// Feeds terminal bytes to a TermKeyDecoder, and key presses with modifiers to the window and page
// key functions, then compares the results with BiosKey pairs of character and scan code. The
// decoder appends finished keys to the caller's vector and holds back a sequence that may still
// grow, so decode_all ends with flush to get the held bytes out as keys. The window and page
// functions keep no visible state between calls: one press goes in, and a key or nothing comes
// out.
Keys decode_all(std::string_view bytes, bool lf_is_enter = false) {
  TermKeyDecoder d(lf_is_enter);
  Keys out;
  d.feed(bytes, out);
  d.flush(out);
  return out;
}

TEST(TerminalKeys, SequencesBecomeBiosKeys) {
  // A pair with character 0 is a key known by its scan code alone. The numbers in the tilde
  // sequences have gaps: 11~ is F1 (59) and 15~ is F5 (63), but 17~ is F6 (64). The literal for
  // Alt+1 is split in two because a hex escape takes in every hex digit that follows, so an
  // unsplit "\x1b1" would be one escape.
  const struct {
    const char* bytes;
    Keys keys;
  } cases[] = {
      {"aZ+ ", {{'a'}, {'Z'}, {'+'}, {' '}}},
      {"\x1b", {{27, 1}}},
      {"\r", {{13, 28}}},
      {"\x7f\x08", {{8, 14}, {8, 14}}},
      {"\t", {{9, 15}}},
      {"\x01\x18\x19\x1a", {{1}, {24}, {25}, {26}}},
      {"\x1bOP\x1bOS", {{0, 59}, {0, 62}}},
      {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {{0, 59}, {0, 63}, {0, 64}, {0, 68}}},
      {"\x1b[[A\x1b[[E", {{0, 59}, {0, 63}}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
      {"\x1bOA\x1bOD", {{0, 72}, {0, 75}}},
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~", {{0, 71}, {0, 79}, {0, 71}, {0, 79}}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {{0, 82}, {0, 83}, {0, 73}, {0, 81}}},
      {"\x1b[1;5A\x1b[3;2~", {{0, 72}, {0, 83}}},  // modifiers are ignored
      {"\x1bx\x1bQ\x1b"
       "1",
       {{0, 45}, {0, 16}, {0, 120}}},  // Alt+letter, Alt+digit
      {"\x1b\x1b", {{27, 1}, {27, 1}}},
      {"\x1b[99~x", {{'x'}}},                      // unknown key: dropped
      {"\xc3\xa4\xe2\x96\x91", {{0x84}, {0xB0}}},  // UTF-8 to code page 437
      {"\xe2\x82\xac", {}},                        // no code page 437 code
      {"\x80q", {{'q'}}},                          // stray continuation byte
  };
  // A new decoder serves each case, so bytes held back by one case cannot change the next.
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.bytes;
}

TEST(TerminalKeys, SequencesSplitAcrossReadsWaitForTheirEnd) {
  // The split before "a" keeps that letter out of the hex escape \xa9.
  const std::string bytes =
      "\x1b[21~\x1bOQ\xc3\xa9"
      "a\x1b[1;5D";
  TermKeyDecoder d(false);
  Keys out;
  // Each view covers one byte of a loop variable that is gone after the iteration, so the decoder
  // has to keep its own copy of an unfinished sequence or UTF-8 character.
  for (const char b : bytes) d.feed(std::string_view(&b, 1), out);
  // No flush is needed here: the closing D completes the cursor key, which leaves nothing held.
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(out, (Keys{{0, 68}, {0, 60}, {0x82}, {'a'}, {0, 75}}));
}

TEST(TerminalKeys, AnUnfinishedSequenceIsEscThenCharacters) {
  TermKeyDecoder d(false);
  Keys out;
  d.feed("\x1b[", out);
  // ESC [ may still become a cursor key, so feed gives no key yet and pending() reports the held
  // bytes.
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.pending());
  d.flush(out);
  // Flush gives up waiting: the held ESC becomes the Esc key and the bracket an ordinary
  // character.
  EXPECT_EQ(out, (Keys{{27, 1}, {'['}}));
  EXPECT_FALSE(d.pending());
}

TEST(TerminalKeys, OverlongSequenceIsDroppedNotKeptForever) {
  // Forty digits are far more than a key sequence needs, and the tilde would otherwise end it like
  // a known key.
  const std::string noise = "\x1b[" + std::string(40, '1') + "~q";
  const Keys keys = decode_all(noise);
  ASSERT_FALSE(keys.empty());
  // The q after the noise must arrive as itself, which shows that the decoder has left the
  // sequence. How many of the digits come out as characters is left open.
  EXPECT_EQ(keys.back(), BiosKey{'q'});
  for (const BiosKey& k : keys) EXPECT_NE(k.ch, 0) << "no key from noise";
}

TEST(TerminalKeys, LineEndsOfPipedInputAreEnter) {
  // CR LF counts as one line end, so the three endings LF, CR LF and CR give three Enter keys.
  EXPECT_EQ(decode_all("a\nb\r\nc\r", true),
            (Keys{{'a'}, {13, 28}, {'b'}, {13, 28}, {'c'}, {13, 28}}));
  // From a terminal LF is Ctrl+J.
  EXPECT_EQ(decode_all("\n", false), (Keys{{10}}));
}

TEST(WindowKeys, KeyPressesThatGiveKeysThemselves) {
  // An empty key means that the press gives nothing here because the character arrives as text
  // input. Ctrl with a letter gives the letter's place in the alphabet, so x is 24, while Alt
  // gives character 0 and the scan code. F1 to F10 run from 59 to 68, but F12 is 134, outside that
  // run.
  const struct {
    SDL_Keycode sym;
    SDL_Scancode code;
    uint16_t mod;
    std::optional<BiosKey> key;
  } cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, BiosKey{27, 1}},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, BiosKey{13, 28}},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, BiosKey{13, 28}},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, BiosKey{8, 14}},
      {SDLK_TAB, SDL_SCANCODE_TAB, 0, BiosKey{9, 15}},
      {SDLK_F1, SDL_SCANCODE_F1, 0, BiosKey{0, 59}},
      {SDLK_F9, SDL_SCANCODE_F9, 0, BiosKey{0, 67}},
      {SDLK_F10, SDL_SCANCODE_F10, 0, BiosKey{0, 68}},
      {SDLK_F12, SDL_SCANCODE_F12, 0, BiosKey{0, 134}},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, BiosKey{0, 83}},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, 0, BiosKey{0, 82}},
      {SDLK_HOME, SDL_SCANCODE_HOME, 0, BiosKey{0, 71}},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, BiosKey{0, 81}},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, BiosKey{0, 75}},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, BiosKey{0, 72}},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, std::nullopt},  // a digit: text input
      {SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL, BiosKey{24}},
      {SDLK_y, SDL_SCANCODE_Y, KMOD_RCTRL | KMOD_SHIFT, BiosKey{25}},
      {SDLK_z, SDL_SCANCODE_Y, KMOD_LCTRL, BiosKey{26}},  // the layout's letter counts
      {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, BiosKey{1}},
      {SDLK_x, SDL_SCANCODE_X, KMOD_LALT, BiosKey{0, 45}},
      {SDLK_f, SDL_SCANCODE_F, KMOD_RALT, BiosKey{0, 33}},
      {SDLK_x, SDL_SCANCODE_X, 0, std::nullopt},  // text input
      {SDLK_x, SDL_SCANCODE_X, KMOD_SHIFT, std::nullopt},
      {SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_LALT, std::nullopt},  // AltGr: text input
  };
  for (const auto& c : cases)
    EXPECT_EQ(bios_key_for(c.sym, c.code, c.mod), c.key)
        << SDL_GetKeyName(c.sym) << " mod " << c.mod;
}

TEST(WindowKeys, AltEnterIsTheHostsOwn) {
  // Either Enter key with either Alt key counts; the last two checks each take away one half of
  // the combination.
  EXPECT_TRUE(is_fullscreen_toggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(is_fullscreen_toggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(is_fullscreen_toggle(SDLK_RETURN, 0));
  EXPECT_FALSE(is_fullscreen_toggle(SDLK_a, KMOD_LALT));
}

// The web page names keys as KeyboardEvent.code does; the PC scan codes are the expected values.
TEST(PageKeys, CodeNamesReachTheSameTable) {
  const struct {
    const char* code;
    // The character that the layout gives the key, or 0 where the case supplies none.
    char32_t layout_char;
    KeyMods mods;
    std::optional<BiosKey> key;
  } cases[] = {
      {"Escape", 0, {}, BiosKey{27, 1}},
      {"NumpadEnter", 0, {}, BiosKey{13, 28}},
      {"F10", 0, {}, BiosKey{0, 68}},
      {"F11", 0, {}, BiosKey{0, 133}},
      {"Delete", 0, {}, BiosKey{0, 83}},
      {"ArrowUp", 0, {}, BiosKey{0, 72}},
      {"Numpad9", 0, {}, BiosKey{0, 73}},
      {"Numpad9", U'9', {.num_lock = true}, std::nullopt},  // a digit: text
      {"KeyX", U'x', {.ctrl = true}, BiosKey{24}},
      {"KeyX", U'x', {.alt = true}, BiosKey{0, 45}},
      {"KeyX", U'x', {}, std::nullopt},
      {"Space", U' ', {}, std::nullopt},
  };
  // A press takes two steps: the code name becomes a HID usage number, and that number with the
  // layout character and modifiers becomes the key.
  for (const auto& c : cases)
    EXPECT_EQ(bios_key_for_press(hid_usage_named(c.code), c.layout_char, c.mods), c.key) << c.code;
  // Usage 0 is the answer for an unknown name.
  EXPECT_EQ(hid_usage_named("NoSuchKey"), 0);
  // The pc:: prefix selects the function that takes a usage number and KeyMods, not the one for
  // SDL key codes tested above.
  EXPECT_TRUE(pc::is_fullscreen_toggle(hid_usage_named("Enter"), {.alt = true}));
}

}  // namespace
}  // namespace pc::desktop
