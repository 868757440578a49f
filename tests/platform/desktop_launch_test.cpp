// The desktop programs' command line, the key script that --record-keys writes and the
// screenshot files of F12.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hardware/vga.h"
#include "platform/hosts/desktop/launcher/launch_options.h"
#include "platform/hosts/desktop/window/screenshot.h"
#include "platform/hosts/input/key_recorder.h"

namespace pc::desktop {
namespace {

namespace fs = std::filesystem;

// Checks what the desktop programs take from their command line and what they write to disk.
// Argument lists go through parse, which puts a program name first as in a real argv, and come
// back as options or as an error text. Key names are checked alone and then through KeyRecorder,
// which is opened, given frame and character pairs, and closed before its file is read. The file
// tests share a fixture that gives each test a scratch directory and removes it afterwards.
std::optional<LaunchOptions> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "trilumod");
  return parse_launch_options(static_cast<int>(args.size()), args.data(), error);
}

TEST(LaunchOptions, ValuesAndWindowStart) {
  // Scale 0 stands for no --scale. Of --window and --fullscreen the later one wins, and a
  // --fullscreen after --scale=2 keeps the 2. A value starts after the first equals sign, so
  // --data=a=b gives "a=b".
  const struct {
    std::vector<const char*> args;
    bool fullscreen;
    int scale;
    std::string data, keys, shots;
  } cases[] = {
      {{}, true, 0, "", "", ""},
      {{"--window"}, false, 0, "", "", ""},
      {{"--window", "--fullscreen"}, true, 0, "", "", ""},
      {{"--fullscreen", "--window"}, false, 0, "", "", ""},
      {{"--scale", "3"}, false, 3, "", "", ""},  // a scale asks for a window of that size
      {{"--scale=2", "--fullscreen"}, true, 2, "", "", ""},
      {{"--scale", "1"}, false, 1, "", "", ""},  // the smallest and the largest scale
      {{"--scale", "16"}, false, 16, "", "", ""},
      {{"--data", "/srv/d", "--record-keys=k.txt", "--screenshots", "s"},
       true,
       0,
       "/srv/d",
       "k.txt",
       "s"},
      {{"--data=a=b"}, true, 0, "a=b", "", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto o = parse(c.args, error);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->fullscreen, c.fullscreen) << c.args.size();
    EXPECT_EQ(o->scale, c.scale);
    EXPECT_EQ(o->data, c.data);
    EXPECT_EQ(o->record_keys, c.keys);
    EXPECT_EQ(o->screenshots, c.shots);
    EXPECT_FALSE(o->help || o->version);
  }
  std::string error;
  EXPECT_EQ(parse({}, error)->refresh.kind, pc::desktop::RefreshChoice::standard);
  EXPECT_EQ(parse({"--refresh", "screen"}, error)->refresh.kind,
            pc::desktop::RefreshChoice::screen);
  const auto fixed = parse({"--refresh=59.94"}, error);
  EXPECT_EQ(fixed->refresh.kind, pc::desktop::RefreshChoice::fixed);
  // One frame at 59.94 Hz is about 420,003.34 dots. Rounded to 420,003 dots a frame, 2,997 frames
  // would fall 1,009 dots short of 50 seconds, so the exact comparison shows that the rate keeps
  // its fraction.
  EXPECT_EQ(fixed->refresh.rate.dots(2997), 50u * 25175000);  // 2,997 frames of 1/59.94 s: 50 s
  EXPECT_TRUE(parse({"-h"}, error)->help);
  EXPECT_TRUE(parse({"--version", "--window"}, error)->version);
}

TEST(LaunchOptions, UsageErrorsNameTheArgument) {
  // The error must contain the bad value where there is one, and the option where its value is
  // missing or not allowed. Scales 0 and 17 lie just outside 1 to 16, "2x" shows that the whole
  // value must be a number, and "Screen" that the word is case-sensitive.
  const struct {
    std::vector<const char*> args;
    const char* named;
  } cases[] = {
      {{"--scale", "0"}, "0"},
      {{"--scale", "17"}, "17"},
      {{"--scale", "2x"}, "2x"},
      {{"--scale"}, "--scale"},
      {{"--refresh", "Screen"}, "Screen"},
      {{"--refresh", "300"}, "300"},
      {{"--refresh"}, "--refresh"},
      {{"--data"}, "--data"},
      {{"--data="}, "--data"},
      {{"--record-keys"}, "--record-keys"},
      {{"--window=1"}, "--window"},
      {{"--help=x"}, "--help"},
      {{"-x"}, "-x"},
      {{"demo.txt"}, "demo.txt"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.args, error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// The capture tool's key names (README, "Run it headless"): printable characters stand for
// themselves, and a few have names.
TEST(KeyScript, CharactersGetTheCaptureToolsNames) {
  // Printable characters end at 126, the tilde, so 127 is written as a number. Of the control
  // characters here, 13, 24 to 27 have names, while 1 and 8 become #1 and #8.
  const struct {
    uint8_t ch;
    const char* name;
  } cases[] = {{' ', "space"}, {27, "esc"},  {13, "enter"}, {24, "ctrl-x"}, {25, "ctrl-y"},
               {26, "ctrl-z"}, {'a', "a"},   {'F', "F"},    {':', ":"},     {'#', "#"},
               {'~', "~"},     {'!', "!"},   {1, "#1"},     {8, "#8"},      {127, "#127"},
               {134, "#134"},  {255, "#255"}};
  // The braces turn the byte into an int, so a failure prints its number and not a raw control
  // character.
  for (const auto& c : cases) EXPECT_EQ(script_key(c.ch), c.name) << int{c.ch};
}

class LaunchFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    dir_ = fs::temp_directory_path() / ("trilu-launch-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(LaunchFiles, RecordedKeysAreFrameItemsWithoutTheTitlePageAndHalfKeys) {
  // The calls pass a frame and a character. Frame 0 and character 0 leave no item, so five calls
  // give three lines.
  KeyRecorder r;
  ASSERT_TRUE(r.open((dir_ / "keys").string()));
  r.key(0, 13);  // the title page's key
  r.key(1, ' ');
  r.key(40, 0);   // F9's first half ...
  r.key(41, 67);  // ... and its scan code, read as "C"
  r.key(300, 27);
  // Closing comes before reading, so that the whole script is in the file, and its result tells
  // whether the writing succeeded.
  ASSERT_TRUE(r.close());
  EXPECT_EQ(read(dir_ / "keys"), "1:space\n41:C\n300:esc\n");
}

TEST_F(LaunchFiles, AKeyScriptThatCannotBeWrittenFails) {
  KeyRecorder r;
  // The parent directory does not exist, and open does not create it.
  EXPECT_FALSE(r.open((dir_ / "absent" / "keys").string()));
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
  // On Linux this device opens normally but fails writes with "no space left", so the error can
  // first show in key.
  ASSERT_TRUE(r.open("/dev/full"));
  EXPECT_FALSE(r.key(1, 'a'));  // at once, not at the end of the run
  // The failure is remembered: close reports it again.
  EXPECT_FALSE(r.close());
}

TEST_F(LaunchFiles, ScreenshotsNeverReplaceAFile) {
  const std::vector<uint32_t> black(SCREEN_W * SCAN_LINES);
  std::vector<std::string> notes;
  // All three calls name the same frame, so the second and third must find a free name by adding
  // -2 and -3.
  for (int i = 0; i < 3; ++i) notes.push_back(save_screenshot(dir_, "triluxor", 42, black.data()));
  for (const char* name : {"triluxor-frame-000042.png", "triluxor-frame-000042-2.png",
                           "triluxor-frame-000042-3.png"}) {
    EXPECT_TRUE(fs::is_regular_file(dir_ / name)) << name;
    EXPECT_GT(fs::file_size(dir_ / name), 0u);
  }
  EXPECT_EQ(notes[1],
            "triluxor: frame 42 saved as " + (dir_ / "triluxor-frame-000042-2.png").string());
  const std::string failed = save_screenshot(dir_ / "absent", "triluxor", 7, black.data());
  // Searching backwards from position 0 tests for a prefix. The system's reason follows the last
  // colon and is left unchecked because its wording varies.
  EXPECT_EQ(failed.rfind("triluxor: cannot write the screenshot " +
                             (dir_ / "absent" / "triluxor-frame-000007.png").string() + ": ",
                         0),
            0u)
      << failed;
}

}  // namespace
}  // namespace pc::desktop
