// The sine scroller: its text, the font file, reading with line ends and pauses, the
// band's columns and colours, and what the running demo shows of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/state.h"
#include "effects/scroller.h"
#include "platform/hardware/memory.h"
#include "platform/hosts/host/host_headless.h"
#include "tests/demo/effects_fixture.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;
using testing_support::DemoRun;

// PAUSE is followed by a digit giving the length of the stop, EOL ends each line, and PLACEHOLDER
// is replaced by the object count when the demo starts.
constexpr uint8_t PAUSE = 0xE6, EOL = 0xF8, PLACEHOLDER = 0xFC;

// Copies the top eight rows, 2560 bytes, so a later step cannot change what was recorded.
std::vector<uint8_t> band() { return {pc::video(), pc::video() + 8 * 320}; }

std::vector<uint8_t> font_file() {
  std::ifstream f(testing_support::data_dir() + "/triluxor.fnt", std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A glyph is 64 bytes, eight rows of eight pixels with one byte each, so code c starts at c * 64.
// The font must hold at least (c + 1) * 64 bytes.
bool glyph_empty(const std::vector<uint8_t>& font, int c) {
  return std::all_of(font.begin() + c * 64, font.begin() + c * 64 + 64,
                     [](uint8_t b) { return b == 0; });
}

TEST(ScrollText, GivenLinesByteForByte) {
  state_reset();
  const std::string v = DEMO_VERSION;
  // clang-format off
  struct Case {
    int line;
    size_t length;
    // The literals are split after \xE6 because a hex escape takes in every hex digit that
    // follows: "\xE61" would be read as one escape, not as the pause code and a '1'.
    std::string text;
  } cases[] = {
      {1, 83, "KORVO PRESENTS YOU         *** TRILUXOR V" + v + " ***         \xE6" "9"
               "A LITTLE DEMO TO SHOW \xF8"},
      {4, 86, "PRESS SPACE TO ENABLE/DISABLE 3D-GRAPHICS,\xE6" "1       1 TO \xFC TO SELECT "
              "OBJECTS,       \xE6" "1\xF8"},
      {5, 95, "     +/- TO ENLARGE/SHRINK OBJECTS,    \xE6" "1X/Y/Z, SHIFT X/Y/Z, CTRL X/Y/Z "
              "TO CONTROL ROTATION,\xE6" "1\xF8"},
      {6, 84, "    C TO ENABLE/DISABLE COLOR-ROLLING,   \xE6" "1S TO ENABLE/DISABLE STARFIELD "
              "MOTION, \xE6" "1\xF8"},
      {7, 56, "      F TO ENABLE/DISABLE FIREWORKS     \xE6" "1... CONCEPT, \xF8"},
      {11, 33, "... HOPE YOU ENJOY THE SHOW ... \xF8"},
      {14, 68, "A NEW VERSION WITH BETTER SOUNDBLASTER MUSIC IS FOLLOWING SOON ... \xF8"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Checked first, so that a miscounted space in the expected text is not mistaken for an error
    // in the program's line.
    EXPECT_EQ(c.text.size(), c.length) << "the test's own line " << c.line;
    EXPECT_EQ(std::string(SCROLLTEXT[c.line].view()), c.text) << "line " << c.line;
  }
}

TEST(ScrollText, EveryLineKeepsItsShape) {
  state_reset();
  // Lines are numbered from 1, so entry 0 is not examined.
  for (int line = 1; line <= MAXSCROLLLINES; ++line) {
    const std::string_view t = SCROLLTEXT[line].view();
    ASSERT_GE(t.size(), 2u) << "line " << line << " must not be empty";
    EXPECT_EQ(t.back(), static_cast<char>(EOL)) << line;
    EXPECT_EQ(std::count(t.begin(), t.end(), static_cast<char>(EOL)), 1) << line;
    EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        << "line " << line << " in upper case";
    for (size_t k = 0; k < t.size(); ++k) {
      if (static_cast<uint8_t>(t[k]) != PAUSE) continue;
      // Must stop the test here, as the next line reads the byte after the pause code.
      ASSERT_LT(k + 1, t.size());
      EXPECT_TRUE(t[k + 1] >= '0' && t[k + 1] <= '9') << "pause digit in line " << line;
    }
    const bool pauses = t.find(static_cast<char>(PAUSE)) != t.npos;
    const bool own_without_pause = line == 2 || line == 3 || line == 9 || line == 10 ||
                                   line == 12 || line == 13;
    EXPECT_FALSE(own_without_pause && pauses) << line;
    EXPECT_EQ(t.find(static_cast<char>(PLACEHOLDER)) != t.npos, line == 4) << line;
  }
  const std::string_view eight = SCROLLTEXT[8].view();
  EXPECT_TRUE(
      eight.ends_with("\xE6"
                      "9\xF8"));
  EXPECT_NE(eight.find("@EXAMPLE.ORG"), eight.npos);
  EXPECT_NE(SCROLLTEXT[13].view().find('\x99'), std::string_view::npos);
#ifdef TRILU_MOD
  EXPECT_NE(SCROLLTEXT[3].view().find("\"TRILUXOR THEME\""), std::string_view::npos);
  EXPECT_NE(SCROLLTEXT[3].view().find("LIBXMP"), std::string_view::npos);
#else
  EXPECT_NE(SCROLLTEXT[3].view().find("\"NIGHT DRIVE\""), std::string_view::npos);
#endif
}

TEST(ScrollText, EveryCharacterShownHasAGlyph) {
  const auto font = font_file();
  ASSERT_EQ(font.size(), 16384u);
  // The build without module music masks font bytes with the row number to get a colour, so a set
  // pixel needs all its bits to give the full gradient.
  EXPECT_TRUE(std::all_of(font.begin(), font.end(), [](uint8_t b) { return b == 0 || b == 0xFF; }));
  for (int c = 1; c < 256; ++c) {
    EXPECT_TRUE(c == ' ' || c == 0xFF || !glyph_empty(font, c)) << "code " << c;
  }
  state_reset();
  for (int line = 1; line <= MAXSCROLLLINES; ++line)
    for (int k = 1; k <= SCROLLTEXT[line].len(); ++k) {
      // Characters are indexed from 1 here, unlike the views used above, which start at 0.
      const uint8_t c = SCROLLTEXT[line][k];
      if (c == PAUSE) {
        ++k;  // its digit is not shown
        continue;
      }
      // The line end is skipped in reading and the placeholder is overwritten before the text is
      // shown, so neither needs a glyph.
      if (c != ' ' && c != EOL && c != PLACEHOLDER) {
        EXPECT_FALSE(glyph_empty(font, c)) << "line " << line << " code " << int{c};
      }
    }
}

struct Scroller : effects_fixture::PoweredOn {
  void SetUp() override {
    PoweredOn::SetUp();
    SCROLLTEXTLINE = 1;
    SCROLLTEXTI = 1;
    // An offset of 8 means the previous character has fully moved in, so the next fetch step reads
    // a new one at once.
    XOFFSET = 8;
  }
};

TEST_F(Scroller, ReadingFollowsLineEnds) {
  struct Case {
    const char *line1, *line2;
    uint8_t at_line, at_pos;
    uint8_t result, line_after, pos_after;
  } cases[] = {
      {"AB\xF8", "CD\xF8", 1, 2, 'B', 1, 3},
      {"AB\xF8", "CD\xF8", 1, 3, 'C', 2, 2},      // end of line: first byte of the next
      {"AB\xF8", "\xF8X\xF8", 1, 3, 0xF8, 2, 2},  // a line starting with its end is shown
      {"AB\xF8", "CD\xF8", 14, 68, 'A', 1, 2},    // after line 14 comes line 1
  };
  for (const auto& c : cases) {
    state_reset();
    SCROLLTEXT[1] = PStr::of(c.line1);
    SCROLLTEXT[2] = PStr::of(c.line2);
    SCROLLTEXTLINE = c.at_line;
    SCROLLTEXTI = c.at_pos;
    EXPECT_EQ(READSCROLLCHAR(), c.result) << c.line1 << " at " << int{c.at_pos};
    EXPECT_EQ(SCROLLTEXTLINE, c.line_after);
    EXPECT_EQ(SCROLLTEXTI, c.pos_after);
  }
}

// A digit d stops the text for (d + 1) * 10 frames: 0 gives 10, 4 gives 50 and 9 gives 100.
// Anything else gives no wait.
TEST_F(Scroller, PauseCodes) {
  struct Case {
    const char *line1, *line2;
    int16_t wait;
    uint8_t mod_char;  // the character the module-music build draws
  } cases[] = {
      {"\xE6"
       "0X\xF8",
       "\xF8", 10, ' '},
      {"\xE6"
       "9X\xF8",
       "\xF8", 100, ' '},
      {"AB\xE6\xF8", "4X\xF8", 50, ' '},  // the digit test reads the next line's first byte
      {"\xE6Q\xF8", "\xF8", 0, 'Q'},      // not a digit
  };
  for (const auto& c : cases) {
    SetUp();
    SCROLLTEXT[1] = PStr::of(c.line1);
    SCROLLTEXT[2] = PStr::of(c.line2);
    // Starts on the pause code behind "AB"; the other cases have it at position 1.
    if (std::string_view(c.line1).starts_with("AB")) SCROLLTEXTI = 3;
    SCROLLFETCHSTEP();
    EXPECT_EQ(SCROLLWAIT, c.wait) << c.line1;
    EXPECT_EQ(XOFFSET, 0);
    // The colour step advances even when the character fetched is a pause code.
    EXPECT_EQ(COLORI, 1);
#ifdef TRILU_MOD
    EXPECT_EQ(SCROLLCHAR, c.mod_char);
#else
    EXPECT_EQ(SCROLLCHAR, PAUSE) << "kept, and nothing drawn";
    EXPECT_EQ(band(), std::vector<uint8_t>(8 * 320, 0));
#endif
  }
}

// COLORI runs through the 23 values 0..22, matching the 23 colours from 32 to 54.
TEST_F(Scroller, ColourStepWrapsAfter22) {
  COLORI = 22;
  SCROLLTEXT[1] = PStr::of("AB\xF8");
  SCROLLFETCHSTEP();
  EXPECT_EQ(COLORI, 0);
}

#ifdef TRILU_MOD
// Row r gets colour (COLORI + 7 - r) % 23 + 32. With COLORI 22, row 0 gives 29 % 23 + 32 = 38 and
// row 7 gives 22 + 32 = 54.
TEST_F(Scroller, GlyphRowsTakeTheirGradient) {
  for (auto& row : FONTARRAY[0xDB]) std::fill(std::begin(row), std::end(row), 0xFF);
  struct Case {
    uint8_t colori, top, bottom;
  } cases[] = {{22, 38, 54}, {1, 40, 33}, {0, 39, 32}, {16, 32, 48}};
  for (const auto& c : cases) {
    // Without this the columns of the case before would move to 311 and 312 and break the check of
    // column 312.
    std::fill(pc::video(), pc::video() + 2560, 0);
    SCROLLCHAR = 0xDB;
    XOFFSET = 0;
    COLORI = c.colori;
    SCROLLBANDSTEP();
    for (int col : {313, 314}) {
      EXPECT_EQ(pc::video()[col], c.top) << "COLORI " << int{c.colori};
      EXPECT_EQ(pc::video()[7 * 320 + col], c.bottom);
      for (int r = 0; r < 8; ++r)
        EXPECT_EQ(pc::video()[r * 320 + col], (c.colori + 7 - r) % 23 + 32);
    }
    EXPECT_EQ(pc::video()[312], 0);
    EXPECT_EQ(pc::video()[315], 0);
    EXPECT_EQ(XOFFSET, 2);
  }
}
#else
// The colour is (font byte & (7 - r)) + 32. A byte of 0xFF gives 39 in row 0 and 32 in row 7; a
// byte of 0x01 keeps only the lowest bit, so row 0 gives 33 and row 1 already 32.
TEST_F(Scroller, WholeCharacterColouredThroughTheFontBytes) {
  struct Case {
    uint8_t set_byte;
    uint8_t top, bottom;  // colours of rows 0 and 7 of a set pixel, COLORI 0
  } cases[] = {{0xFF, 39, 32}, {0x01, 33, 32}};
  for (const auto& c : cases) {
    SetUp();
    // Only odd columns are set, so the even ones show that clear pixels stay 0.
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) FONTARRAY[uint8_t{'A'}][r][k] = (k % 2) ? c.set_byte : 0;
    SCROLLTEXT[1] = PStr::of("A\xF8");
    SCROLLFETCHSTEP();
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) {
        const uint8_t expected = (k % 2) ? ((c.set_byte & (7 - r)) + 32) : 0;
        EXPECT_EQ(pc::video()[r * 320 + 311 + k], expected) << "row " << r << " col " << k;
      }
    EXPECT_EQ(pc::video()[311 + 1], c.top);
    EXPECT_EQ(pc::video()[7 * 320 + 311 + 1], c.bottom);
    EXPECT_EQ(COLORI, 1) << "advanced after the colouring";
    const auto drawn = band();
    SCROLLBANDSTEP();
    // Stops at column 317, since k + 2 must stay within the row.
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 318; ++k) EXPECT_EQ(pc::video()[r * 320 + k], drawn[r * 320 + k + 2]);
    EXPECT_EQ(XOFFSET, 2);
  }
}
#endif

// The program needs 16384 bytes, 256 glyphs of 64. A longer file is accepted and its start used; a
// shorter one ends the run with code 100 and a missing one with code 2.
TEST_F(Scroller, FontFileSizes) {
  struct Case {
    long size;  // -1: no file
    int exit_code;
  } cases[] = {{16384, 0}, {20000, 0}, {16383, 100}, {0, 100}, {-1, 2}};
  for (const auto& c : cases) {
    const effects_fixture::DataDir data(1);
    // The data directory comes with the real font, which must go before the test's own file, or
    // none, takes its place.
    std::filesystem::remove(data.path + "/triluxor.fnt");
    if (c.size >= 0) {
      std::ofstream f(data.path + "/triluxor.fnt", std::ios::binary);
      for (long k = 0; k < c.size; ++k) f.put(static_cast<char>(k * 7 + 3));
    }
    DemoRun run;
    run.dir = data.path;
    EXPECT_EQ(run.run(), c.exit_code) << "font of " << c.size << " bytes";
    if (c.exit_code == 0) {
      // Samples 17 places; the step of 997 moves the expected byte on by 67 each time, so shifted
      // data would show.
      for (int k = 0; k < 16384; k += 997)
        EXPECT_EQ((&FONTARRAY[0][0][0])[k], static_cast<uint8_t>(k * 7 + 3));
      continue;
    }
    char report[32];
    // The code is padded to three digits, so 2 is reported as 002.
    std::snprintf(report, sizeof report, "Runtime error %03d at ", c.exit_code);
    EXPECT_NE(run.host.console.find(report), std::string::npos) << run.host.console;
    EXPECT_EQ(run.host.console.find("TRILUXOR V"), std::string::npos) << "before the title page";
    // The failure must come before the program has waited for a single retrace.
    EXPECT_EQ(run.host.retraces, 0u);
  }
}

// Runs the demo and keeps the band after each frame (index 0: before the first frame's band
// step) and the character fetched in each frame.
struct BandRecord {
  std::vector<std::vector<uint8_t>> after;
  std::vector<uint8_t> fetched;
};

BandRecord record_band(long frames, int objects = 3) {
  const effects_fixture::DataDir data(objects);
  DemoRun run;
  run.dir = data.path;
  run.frames = frames;
  BandRecord rec;
  // The callback runs after a frame's fetch and before its band step. Entry 0 therefore already
  // has the first character fetched, and the effect of frame f's band step is first seen in entry
  // f.
  run.on_frame = [&](long) {
    rec.after.push_back(band());
    rec.fetched.push_back(SCROLLCHAR);
  };
  EXPECT_EQ(run.run(), 0);
  return rec;
}

TEST(ScrollerInTheDemo, FirstFrameBringsInTheK) {
  const BandRecord rec = record_band(3);
  const auto font = font_file();
  const auto glyph = [&](int r, int k) { return font['K' * 64 + r * 8 + k] != 0; };
  EXPECT_EQ(rec.fetched[0], 'K');
#ifdef TRILU_MOD
  const auto& b = rec.after[1];
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 320; ++col) {
      const bool in = col == 313 || col == 314;
      // The fetch has already advanced COLORI from 0 to 1, hence the 1 in the sum; columns 313 and
      // 314 show glyph columns 0 and 1.
      const uint8_t expected = in && glyph(r, col - 313) ? (1 + 7 - r) % 23 + 32 : 0;
      EXPECT_EQ(b[r * 320 + col], expected) << "row " << r << " col " << col;
    }
#else
  // Drawn whole with COLORI 0 before the band step, then moved two to the left.
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 8; ++k) {
      const uint8_t expected = glyph(r, k) ? 7 - r + 32 : 0;
      EXPECT_EQ(rec.after[0][r * 320 + 311 + k], expected);
      EXPECT_EQ(rec.after[1][r * 320 + 309 + k], expected);
    }
#endif
}

// A character takes four frames, two columns in each. The 58th is fetched in frame 1 + 57 * 4 =
// 229 and the pause code in frame 233. Its digit 9 stops the band for 100 frames, 233 to 332; the
// code's own four frames follow, so 'A' is fetched in frame 337, entry 336.
TEST(ScrollerInTheDemo, LineOneStandsStillForAHundredFrames) {
  const BandRecord rec = record_band(340);
  // Frame f's fetch is fetched[f-1]; the band after frame f is after[f].
  EXPECT_EQ(rec.fetched[228], ' ') << "the last of the nine spaces in frame 229";
  for (int f = 233; f <= 332; ++f) ASSERT_EQ(rec.after[f], rec.after[232]) << "frame " << f;
  EXPECT_NE(rec.after[333], rec.after[232]) << "moves again in frame 333";
#ifdef TRILU_MOD
  EXPECT_EQ(rec.fetched[232], ' ') << "the pause code becomes a space";
#endif
  EXPECT_EQ(rec.fetched[336], 'A');
}

TEST(ScrollerInTheDemo, PlaceholderShowsTheObjectCount) {
  // The count is shown as the character '0' + count, so 10 objects give ':', the character after
  // '9'.
  for (auto [objects, digit] : {std::pair{5, '5'}, std::pair{10, ':'}}) {
    state_reset();
    record_band(1, objects);
    // Read after the run has ended: the program's variables keep the text as the demo changed it.
    const std::string_view four = SCROLLTEXT[4].view();
    EXPECT_NE(four.find(std::string("1 TO ") + digit + " TO SELECT OBJECTS,"), four.npos)
        << objects << " objects: " << four;
    for (int line = 1; line <= MAXSCROLLLINES; ++line)
      EXPECT_EQ(SCROLLTEXT[line].view().find(static_cast<char>(PLACEHOLDER)),
                std::string_view::npos);
  }
}

// The whole text once round: the right edge stays clear and line 14 leads to line 1.
TEST(ScrollerInTheDemo, WholeTextRoundAndTheRightEdge) {
  const effects_fixture::DataDir data(3);
  DemoRun run;
  run.dir = data.path;
  run.frames = 6000;
  bool wrapped = false;
  uint8_t line = 1;
  run.on_frame = [&](long f) {
    // A failed ASSERT inside the lambda leaves only this call; the demo goes on to the next frame.
    ASSERT_GE(SCROLLTEXTLINE, 1);
    ASSERT_LE(SCROLLTEXTLINE, 14);
    if (line == 14 && SCROLLTEXTLINE == 1 && !wrapped) {
      wrapped = true;
      EXPECT_EQ(SCROLLCHAR, 'K') << "frame " << f;
    }
    line = SCROLLTEXTLINE;
    for (int r = 0; r < 8; ++r) {
#ifdef TRILU_MOD
      // New columns come in at 313 and 314 and move left, so nothing may reach the five columns to
      // their right.
      for (int col = 315; col < 320; ++col) ASSERT_EQ(pc::video()[r * 320 + col], 0) << f;
#else
      // Here whole characters are drawn at columns 311..318, which leaves only the last column
      // clear.
      ASSERT_EQ(pc::video()[r * 320 + 319], 0) << f;
#endif
    }
  };
  ASSERT_EQ(run.run(), 0);
  // Shows that 6000 frames were enough to reach the end of the text; otherwise the check for 'K'
  // would never have run.
  EXPECT_TRUE(wrapped);
}

}  // namespace
