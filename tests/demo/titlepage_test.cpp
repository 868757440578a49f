// The title page, word for word, for the build under test; the two VGA tests; its key.
#include <gtest/gtest.h>

#include <string>

#include "demo/keys.h"
#include "demo/state.h"
#include "demo/titlepage.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/keyboard.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;

#ifdef TRILU_MOD
// Builds the expected title page for the build under test and compares it with the console,
// character by character. The first tests run the whole demo. The TitlePageAlone tests call
// TITLEPAGE directly after start() has prepared the host and the state, which lets them change the
// display or queue a key around that one call.
const std::string IDENTIFICATION =
    "TRILUXOR V1.50 (C) 1994 by KORVO\r\n"
    "Write to: KORVO, 1 Example Road, Nowhere Town, Fictionland\r\n"
    "Mail: korvo@example.org    Web: http://www.example.org/triluxor\r\n";
const std::string SOUND =
    "If you have a Soundblaster card, the MOD-player will use it, otherwise\r\n"
    "the internal speaker is used...\r\n";
#else
// The empty third line keeps this block as long as the other build's, so the page has 25 lines in
// both.
const std::string IDENTIFICATION =
    "TRILUXOR V1.20 (C) 1994 by KORVO\r\n"
    "Write to: KORVO, 1 Example Road, Nowhere Town, Fictionland\r\n"
    "\r\n";
const std::string SOUND =
    "If you have a Soundblaster card, you should hear a sample loop.\r\n"
    "When not, try to install the CT-VOICE.DRV to your I/O-Adress!\r\n";
#endif

// Takes a character and not a number, because the page prints OBJECTSCHAR as it is: with ten
// objects the line reads "Press 1 to :". The text ends without a line break.
std::string page(char last_object) {
  return IDENTIFICATION +
         "Short Instructions:\r\n"
         "Press SPACE during demo to enable/disable 3D-Vector-Graphics.\r\n"
         "Press ESC during demo to stop...\r\n"
         "Press +/- to enlarge/shrink 3D-Objects.\r\n"
         "Press 1 to " +
         std::string(1, last_object) +
         " to select different objects.\r\n"
         "Press X/Y/Z to increase x/y/z-rotation clockwise.\r\n"
         "Press SHIFT X/Y/Z to x/y/z-increase rotation countclockwise.\r\n"
         "Press CTRL X/Y/Z to stop x/y/z-rotation.\r\n"
         "Press C to enable/disable color-rolling.\r\n"
         "Press S to enable/disable starfield motion.\r\n"
         "Press F to enable/disable fireworks.\r\n"
         "\r\n" +
         SOUND +
         "You should use a 16-MHz-AT or faster machines; with slower machines you get\r\n"
         "jerky results! For complex 3D-vector-graphics with big zoom factor you\r\n"
         "should even use faster machines (386-20 etc...)\r\n"
         "To speed up display, make 3D-objects smaller with '-', switch off\r\n"
         "color-rolling with 'C' and disable firework with 'F' (if enabled)!\r\n"
         "\r\n"
         "Initializing, please stand by...\r\n"
         "Initialized, press any key...";
}

TEST(TitlePage, WholeTextWithTenObjectsFillsTheScreen) {
  testing_support::DemoRun run;
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.host.console, page(':'));
  const std::string& text = run.host.console;
  // The count starts at 1 for the last line, which has no line break and so is not measured by the
  // loop. A 26th line would scroll the identification off a 25-line text screen.
  size_t lines = 1, longest = 0, start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2, ++lines)
    longest = std::max(longest, at - start);
  EXPECT_EQ(lines, 25u);
  EXPECT_LE(longest, 75u);
}

TEST(TitlePage, WithoutVgaOnlyTheIdentificationAndTheMessage) {
  testing_support::DemoRun run;
  // With no display from the start, the run ends with code 1 before any instructions are printed.
  run.host.display = false;
  EXPECT_EQ(run.run(), 1);
  EXPECT_EQ(run.host.console, IDENTIFICATION + "Sorry, you need a VGA-adapter!\r\n");
  EXPECT_FALSE(run.host.display_is_open);
}

// A display that goes away while the page waits for its key.
struct VanishingDisplay : pc::HeadlessHost {
  bool console_poll_keys(bool wait) override {
    // Switched off before the poll is passed on, so the first VGA test has already succeeded and
    // only the one after the key fails.
    display = false;
    return HeadlessHost::console_poll_keys(wait);
  }
};

struct TitlePageAlone : ::testing::Test {
  void start(pc::HeadlessHost& h) {
    testing_support::power_on(h);
    state_reset();
    // No object file is read here, so the character for the page is set by hand, after the reset.
    OBJECTSCHAR = '3';
  }
  int show() {
    try {
      TITLEPAGE();
    } catch (const pc::ProgramEnd& e) {
      return e.code;
    }
    return -1;
  }
};

TEST_F(TitlePageAlone, SecondTestAfterTheKey) {
  VanishingDisplay host;
  start(host);
  EXPECT_EQ(show(), 1);
  // The message starts with its own line break because the page leaves the cursor at the end of
  // its last line.
  EXPECT_EQ(host.console, page('3') + "\r\nSorry! You need a VGA-card to run TRILUXOR!\r\n");
}

TEST_F(TitlePageAlone, FillsTheTablesAndLeavesAScanCodeForTheFirstFrame) {
  pc::HeadlessHost host;
  start(host);
  // Delete has no character, so it arrives as a 0 followed by its scan code. TITLEPAGE takes only
  // the 0, as KEY shows, and the scan code stays for the next read.
  pc::keyboard_push(0, pc::scan::DEL);
  EXPECT_EQ(show(), -1);
  EXPECT_EQ(KEY, 0);
  // The tables are indexed in degrees and scaled by 16383, so the sine of 90 is 16383 and the
  // cosine of 180 is -16383.
  EXPECT_EQ(SINUS[90], 16383);
  EXPECT_EQ(COSINUS[180], -16383);
  EXPECT_EQ(host.console, page('3'));
  // This call must come before the next check: it reads the waiting 83, which is the character S,
  // and so switches the starfield on.
  EXPECT_FALSE(ESCAPE());
  EXPECT_TRUE(STARFIELDMOTION) << "Delete's scan code 83 is taken as S";
}

}  // namespace
