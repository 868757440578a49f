// Each data file missing, empty, cut short, a directory or unreadable: the program either
// stops with its run-time error report or runs on (silently where the sound file is hit),
// and every way out leaves the text screen back, with no display open and no sound running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/dos/runtime.h"
#include "platform/hardware/vga.h"
#include "tests/support/demo_run.h"
#ifdef TRILU_MOD
#include "platform/libs/modkit.h"
#else
#include "platform/libs/voicedrv.h"
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::DemoRun;

// Runs the whole demo against damaged copies of its data files and checks how it ends. Each table
// row names a file, a fault and the expected exit code; the parameterised test makes a fresh
// fixture directory, lets break_file damage one file in it, runs the demo and compares exit code,
// console text, recorded sound and what is left open. A run on intact files proves that the
// silence check can fail. The module build also feeds in whole damaged modules, where only
// surviving the run counts.
enum class Fault { Missing, Empty, Cut, Directory, Unreadable, ReadOnly };

struct FaultCase {
  const char* name;
  const char* file;
  Fault fault;
  uintmax_t cut_to;  // bytes kept for Fault::Cut
  int exit_code;     // the run-time error, or 0 when the demo runs to Esc
  bool silent;       // no sound is heard (checked only when the demo runs)
};

// Every file a CASES row names for this build must be listed here, since break_file works on the
// copy in the fixture directory.
const std::vector<std::string> DATA_FILES = {
    "triluxor.fnt",
    "triluxor.3dd",
#ifdef TRILU_MOD
    "triluxor.mod",
#else
    "triluxor.voc",
    "CT-VOICE.DRV",
#endif
};

// 2 file not found, 5 access denied, 100 read short of the block.
const FaultCase CASES[] = {
    {"FontMissing", "triluxor.fnt", Fault::Missing, 0, 2, false},
    {"FontEmpty", "triluxor.fnt", Fault::Empty, 0, 100, false},
    {"FontHalf", "triluxor.fnt", Fault::Cut, 8192, 100, false},
    {"FontOneByteShort", "triluxor.fnt", Fault::Cut, 16383, 100, false},
    {"FontDirectory", "triluxor.fnt", Fault::Directory, 0, 5, false},
    {"FontUnreadable", "triluxor.fnt", Fault::Unreadable, 0, 5, false},
    {"ObjectsMissing", "triluxor.3dd", Fault::Missing, 0, 2, false},
    {"ObjectsEmpty", "triluxor.3dd", Fault::Empty, 0, 0, false},
    {"ObjectsCutMidLine", "triluxor.3dd", Fault::Cut, 1001, 0, false},
    {"ObjectsDirectory", "triluxor.3dd", Fault::Directory, 0, 5, false},
    {"ObjectsUnreadable", "triluxor.3dd", Fault::Unreadable, 0, 5, false},
#ifdef TRILU_MOD
    {"ModuleMissing", "triluxor.mod", Fault::Missing, 0, 0, true},
    {"ModuleEmpty", "triluxor.mod", Fault::Empty, 0, 0, true},
    {"ModuleHeaderCut", "triluxor.mod", Fault::Cut, 600, 0, true},
    {"ModuleSamplesCut", "triluxor.mod", Fault::Cut, 3000, 0, false},
    {"ModuleDirectory", "triluxor.mod", Fault::Directory, 0, 0, true},
    {"ModuleUnreadable", "triluxor.mod", Fault::Unreadable, 0, 0, true},
#else
    {"SampleMissing", "triluxor.voc", Fault::Missing, 0, 0, true},
    {"SampleEmpty", "triluxor.voc", Fault::Empty, 0, 0, true},
    {"SampleShorterThanHeader", "triluxor.voc", Fault::Cut, 20, 0, true},
    {"SampleCutInFirstBlock", "triluxor.voc", Fault::Cut, 4000, 0, false},
    {"SampleDirectory", "triluxor.voc", Fault::Directory, 0, 0, true},
    {"SampleUnreadable", "triluxor.voc", Fault::Unreadable, 0, 0, true},
    {"DriverMissing", "CT-VOICE.DRV", Fault::Missing, 0, 0, true},
    {"DriverEmpty", "CT-VOICE.DRV", Fault::Empty, 0, 0, true},
    {"DriverCutBeforeSettings", "CT-VOICE.DRV", Fault::Cut, 16, 0, true},
    {"DriverDirectory", "CT-VOICE.DRV", Fault::Directory, 0, 0, true},
    {"DriverUnreadable", "CT-VOICE.DRV", Fault::Unreadable, 0, 0, true},
    {"SampleReadOnly", "triluxor.voc", Fault::ReadOnly, 0, 0, false},  // an installed copy
    {"DriverReadOnly", "CT-VOICE.DRV", Fault::ReadOnly, 0, 0, false},
#endif
};

void break_file(const FaultCase& c, const std::string& dir) {
  const fs::path p = fs::path(dir) / c.file;
  switch (c.fault) {
    case Fault::Missing: fs::remove(p); break;
    // The file still exists, so opening it works and only the read falls short: the font gives
    // error 100 here, but 2 when missing.
    case Fault::Empty: fs::resize_file(p, 0); break;
    // cut_to has to be below the real size, because resize_file would lengthen a shorter file with
    // zeros.
    case Fault::Cut: fs::resize_file(p, c.cut_to); break;
    case Fault::Directory:
      // The file has to go first: create_directory cannot replace a regular file of the same name.
      fs::remove(p);
      fs::create_directory(p);
      break;
    case Fault::Unreadable: fs::permissions(p, fs::perms::none); break;
    case Fault::ReadOnly:
      fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
  }
}

// Counts the entries of /proc/self/fd. The iterator's own descriptor is among them, but in both
// calls alike, so the comparison before and after a run still holds.
long open_handles() {
  return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
}

// An empty recording counts as silent too, which is why the intact files test expects the opposite
// from the same settings.
bool silent(const std::vector<int16_t>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase; without it a failure would print the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultyDataFile : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultyDataFile, StopsWithItsErrorOrRunsOn) {
  const FaultCase& c = GetParam();
  // Permission bits do not stop root, so the fault would not occur. The skip comes before the
  // fixture directory is made and leaves nothing to remove.
  if (c.fault == Fault::Unreadable && geteuid() == 0) GTEST_SKIP() << "root reads any file";
  DemoRun run;
  run.dir = testing_support::fixture_dir(DATA_FILES);
  break_file(c, run.dir);
  run.host.audio = true;
  run.host.keep_audio = true;
  run.frames = 40;
  // Taken before the run, as the baseline for handles the demo leaves open on either way out.
  const long handles = open_handles();
  EXPECT_EQ(run.run(), c.exit_code);
  EXPECT_EQ(open_handles(), handles) << "every file is closed again";
  EXPECT_EQ(pc::run_error_file(), c.exit_code != 0 ? c.file : "") << "the file the report is about";

  const std::string& text = run.host.console;
  if (c.exit_code != 0) {
    // Exit code 2 gives "Runtime error 002 at ", 21 characters, which fits the buffer; the pattern
    // then wants an address such as 12AB:0034 and a full stop.
    char report[32];
    std::snprintf(report, sizeof report, "Runtime error %03d at ", c.exit_code);
    EXPECT_TRUE(
        std::regex_search(text, std::regex(std::string(report) + "[0-9A-F]{4}:[0-9A-F]{4}\\.")))
        << text;
    // No retrace was waited for, so the error came while the files were loading, before the first
    // frame.
    EXPECT_EQ(run.host.retraces, 0u) << "stops before the graphics";
  } else {
    EXPECT_EQ(text.find("Runtime error"), std::string::npos) << text;
    EXPECT_EQ(text.find("You need more memory"), std::string::npos);
    EXPECT_GT(run.host.retraces, 0u);
    // Rows with silent = false make no claim here, so a cut sample may or may not be heard.
    if (c.silent) {
      EXPECT_TRUE(silent(run.host.audio_out)) << "the demo runs without sound";
    }
  }
  // From here on the checks hold for both outcomes, error stop and normal end.
  EXPECT_FALSE(run.host.display_is_open);
  EXPECT_FALSE(pc::vga().graphics);
#ifdef TRILU_MOD
  EXPECT_FALSE(pc::modkit::playing());
#else
  EXPECT_FALSE(pc::voicedrv::installed());
#endif
  // Only the Unreadable case gets its access back; a read-only file can be removed as it is, since
  // that depends on the directory's permissions.
  if (c.fault == Fault::Unreadable)
    fs::permissions(fs::path(run.dir) / c.file, fs::perms::owner_all);
  fs::remove_all(run.dir);
}

// The row's name becomes the test's name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryFile, FaultyDataFile, testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

// The intact files, for contrast: the sound is heard.
TEST(FaultyDataFile, IntactFilesPlaySound) {
  DemoRun run;
  run.dir = testing_support::fixture_dir(DATA_FILES);
  run.host.audio = true;
  run.host.keep_audio = true;
  run.frames = 40;
  EXPECT_EQ(run.run(), 0);
  EXPECT_FALSE(silent(run.host.audio_out));
  fs::remove_all(run.dir);
}

#ifdef TRILU_MOD
// Damaged modules: each loads or is refused, and never brings the demo down (one such file
// made the player write through a sample the file lacks).
void expect_demo_survives(const std::string& what, const std::vector<uint8_t>& module) {
  // The damaged bytes replace the good module after the fixture is copied, so font and objects
  // stay intact and any failure comes from the module. what names the damage in the failure
  // message.
  DemoRun run;
  run.dir = testing_support::fixture_dir(DATA_FILES);
  testing_support::write_bytes(run.dir + "/triluxor.mod", module);
  run.host.audio = true;
  run.frames = 200;
  EXPECT_EQ(run.run(), 0) << what;
  EXPECT_FALSE(pc::modkit::playing()) << what;
  fs::remove_all(run.dir);
}

TEST(FaultyDataFile, DamagedModulesNeverStopTheDemo) {
  const auto good = testing_support::read_bytes(testing_support::data_dir() + "/triluxor.mod");
  for (const auto& d : testing_support::damaged_modules(good))
    expect_demo_survives(d.what, d.bytes);
}

TEST(FaultyDataFile, DamagedModulesWrittenByOthersNeverStopTheDemo) {
  const std::string corpus = testing_support::outside_corpus();
  // The outside files are optional: without them the test is skipped, not failed.
  if (corpus.empty()) GTEST_SKIP() << testing_support::NO_OUTSIDE_CORPUS;
  for (const char* name :
       {"play_mod_bad_invloop.mod", "load_mod_no_valid_orders.mod",
        "load_mod_no_null_terminator.mod", "load_st_truncated.mod", "load_hmn_truncated.mod"}) {
    expect_demo_survives(name, testing_support::read_bytes(corpus + "/modules/" + name));
  }
}
#endif

}  // namespace
