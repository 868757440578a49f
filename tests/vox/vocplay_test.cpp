// Voice driver control: the results of the driver start, the one started copy across the
// two starts and its uninstall at program end, the file test, and the sample load.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "demo/state.h"
#include "platform/dos/dos_memory.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/sound.h"
#include "tests/support/demo_run.h"
#include "tests/vox/vox_fixture.h"
#include "vocplay/vocplay.h"

namespace {

using namespace vox_testing;
using namespace DEMO_NS;
namespace drv = pc::voicedrv;
using Log = std::vector<drv::CallRecord>;

// The expected log entry for one attempt to start the driver on the given interrupt line.
constexpr drv::CallRecord start_on(uint8_t irq) { return {drv::START, irq}; }

Bytes driver(uint16_t port = drv::CARD_PORT) { return drv::make_image(port); }

// Runs the exit procedures as the program's end does.
void end_program() {
  // pc::halt leaves by throwing ProgramEnd; catching it lets the test go on to inspect what the
  // exit procedures left behind.
  try {
    pc::halt(0);
  } catch (const pc::ProgramEnd&) {
  }
}

class VocPlay : public VoxTest {};

// Each case sets up files, memory or card, starts the driver once, and compares the result code,
// the exact calls made to the driver, and whether its memory block is still held. A block can stay
// held after a failed start, so the two are listed separately.
TEST_F(VocPlay, DriverStartResults) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    uint8_t result;
    Log calls;
    bool block_held;
  };
  const Log all_lines = {start_on(2), start_on(3), start_on(5), start_on(7)};
  Log found = all_lines;
  found.push_back({drv::STATUS_WORD, 7});
  const std::vector<Case> cases = {
      {"started", [] { write_file("CT-VOICE.DRV", driver()); }, 0, found, true},
      {"missing", [] {}, 4, {}, false},
      {"not CT",
       [] {
         // Spoils the byte at offset 4; the release test further down spoils offset 3 instead. The
         // file is loaded, so the block is held, but no driver function is called.
         Bytes d = driver();
         d[4] = 'X';
         write_file("CT-VOICE.DRV", d);
       },
       4,
       {},
       true},
      {"empty file", [] { write_file("CT-VOICE.DRV", {}); }, 4, {}, true},
      {"65,536 bytes: the low 16 bits read nothing",
       [] {
         // 65,536 is 0x10000, whose low 16 bits are 0, so this ends like the empty file: result 4
         // with a block held.
         Bytes d = driver();
         d.resize(65536);
         write_file("CT-VOICE.DRV", d);
       },
       4,
       {},
       true},
      {"memory refused",
       [] {
         // The file is there, so the refused memory is what gives 5 rather than the 4 of a missing
         // or wrong file.
         write_file("CT-VOICE.DRV", driver());
         take_all_memory();
       },
       5,
       {},
       false},
      {"card on line 5",
       [] {
         // The search stops at the line that answers, so 7 is never tried.
         write_file("CT-VOICE.DRV", driver());
         drv::set_card_irq(5);
       },
       0,
       {start_on(2), start_on(3), start_on(5), {drv::STATUS_WORD, 5}},
       true},
      {"card on line 10",
       [] {
         write_file("CT-VOICE.DRV", driver());
         drv::set_card_irq(10);
       },
       3, all_lines, true},
      {"set to another address",
       [] { write_file("CT-VOICE.DRV", driver(0x240)); },
       drv::START_NO_CARD,
       {start_on(2)},
       true},
      {"no card",
       [] {
         // With no card the start gives up after the first line, unlike a card on an untried line,
         // which costs all four attempts.
         write_file("CT-VOICE.DRV", driver());
         pc::sound::set_sb_present(false);
       },
       drv::START_NO_CARD,
       {start_on(2)},
       true},
  };
  for (const auto& c : cases) {
    // Called by hand to give each case a fresh machine and directory state. The framework calls
    // SetUp and TearDown around the whole test as well, so both must bear being repeated.
    SetUp();
    c.setup();
    // Measured after the setup, because one case takes all memory there and the comparison must
    // show only what the start itself took.
    const uint16_t free_before = largest_free();
    EXPECT_EQ(VOCINITDRIVER(), c.result) << c.what;
    EXPECT_EQ(drv::call_log(), c.calls) << c.what;
    EXPECT_EQ(!PTRTODRIVER.nil(), c.block_held) << c.what;
    if (c.block_held) EXPECT_LT(largest_free(), free_before) << c.what;
    else EXPECT_EQ(largest_free(), free_before) << c.what;
    EXPECT_EQ(VOCDRVINSTALLED, c.result == 0) << c.what;
    TearDown();
  }
}

// The second start must not leave two drivers running, and the end of the program must release the
// blocks of both.
TEST_F(VocPlay, TwoStartsKeepOneStartedDriverUninstalledAtTheEnd) {
  write_file(path("CT-VOICE.DRV"), driver());
  VOCPLAYSTARTUP();
  EXPECT_TRUE(VOCDRVINSTALLED);
  EXPECT_EQ(VOCINITDRIVER(), 0);
  EXPECT_TRUE(drv::installed());
  end_program();
  // Each start gives four attempts (3) and the status word (5). The first 9 uninstalls the first
  // copy before the second is started; the last 9 comes from the exit procedure.
  EXPECT_EQ(functions_called(), (std::vector<uint16_t>{3, 3, 3, 3, 5, 9, 3, 3, 3, 3, 5, 9}));
  EXPECT_FALSE(drv::installed());
  EXPECT_EQ(largest_free(), ARENA_ALL) << "both copies released";
}

// A failed start may still hold its block, so the exit procedure has to free it without calling
// uninstall on a driver that never started. Only the case with another address reaches the driver
// at all; for the others the call list is empty.
TEST_F(VocPlay, EveryBlockIsReleasedAtTheEndWhateverTheStartsGave) {
  Bytes not_ct = driver();
  not_ct[3] = 'c';
  // No value means that no driver file is written.
  const std::vector<std::pair<const char*, std::optional<Bytes>>> cases = {
      {"missing", std::nullopt}, {"not CT", not_ct}, {"another address", driver(0x240)}};
  for (const auto& [what, file] : cases) {
    SetUp();
    if (file) write_file("CT-VOICE.DRV", *file);
    VOCPLAYSTARTUP();
    VOCINITDRIVER();
    end_program();
    EXPECT_EQ(largest_free(), ARENA_ALL) << what;
    for (const auto f : functions_called())
      EXPECT_EQ(f, drv::START) << what << ": never uninstalled";
    TearDown();
  }
}

TEST_F(VocPlay, TheExitProcedureHandsOnToTheOneBefore) {
  // Static so that the lambda below can set it without a capture; it is cleared by hand because a
  // static keeps its value if the test is repeated in one process.
  static bool earlier_ran;
  earlier_ran = false;
  // Installed before the startup, so that it is the earlier procedure to which the unit's own must
  // hand on.
  pc::ExitProc = [] { earlier_ran = true; };
  write_file(path("CT-VOICE.DRV"), driver());
  VOCPLAYSTARTUP();
  end_program();
  EXPECT_TRUE(earlier_ran);
  EXPECT_EQ(functions_called().back(), drv::UNINSTALL);
}

TEST_F(VocPlay, ExistNeedsAFileThatOpensForReading) {
  write_file(path("here"), {1});
  std::filesystem::create_directory(path("folder"));
  EXPECT_TRUE(EXIST("here"));
  EXPECT_FALSE(EXIST(""));
  EXPECT_FALSE(EXIST("absent"));
  EXPECT_FALSE(EXIST("folder"));
  chmod(path("here").c_str(), 0444);  // an installed, read-only copy
  EXPECT_TRUE(EXIST("here"));
  // Write-only: the file exists but cannot be opened for reading, which must count as absent.
  chmod(path("here").c_str(), 0222);
  if (geteuid() != 0) {  // root may read any file
    EXPECT_FALSE(EXIST("here"));
  }
}

TEST_F(VocPlay, ALongSampleLiesInItsBlockWithoutGaps) {
  const Bytes file = testing_support::read_bytes(testing_support::sox_voc("long-8k-u8.voc"));
  // 12 s at 8,000 Hz give 96,000 samples; the 26-byte header, 6 bytes of block head and the
  // terminator make up the other 33.
  ASSERT_EQ(file.size(), 96033u);
  write_file(path("triluxor.voc"), file);
  pc::FarPtr mem;
  ASSERT_TRUE(LOADVOCTOMEM("triluxor.voc", mem));
  EXPECT_EQ(mem.off, 0);
  const uint8_t* block = pc::dos_block_span(mem, 96033);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Bytes(block, block + file.size()), file);
  // Offset 65,535 is the last that a 16-bit offset reaches from the block's segment, where a load
  // in pieces could leave a gap or overlap.
  EXPECT_EQ(block[65535], file[65535]);
  // DOS memory is handed out in 16-byte paragraphs: 96,033 bytes need 6,003 of them, or 96,048
  // bytes. The first padding byte after the file must read 0.
  EXPECT_EQ(pc::dos_block_end(pc::linear(mem.seg, 0)) - pc::linear(mem.seg, 0), 96048u);
  EXPECT_EQ(block[96033], 0);
}

// Beside the started driver, DOS memory holds a sample file of up to 424,192 bytes.
TEST_F(VocPlay, BesideTheDriverASampleOfUpTo424192BytesLoads) {
  write_file(path("CT-VOICE.DRV"), driver());
  ASSERT_EQ(VOCINITDRIVER(), 0);
  // 424,192 is exactly 26,512 paragraphs, so one more byte needs another. The refused size goes
  // first: a successful load would hold the memory, and the larger file would then fail for that
  // reason alone.
  for (const auto& [bytes, loads] : {std::pair{424'193u, false}, std::pair{424'192u, true}}) {
    const Bytes file = voc_file(bytes - 33);  // the header, a block's head, the terminator
    ASSERT_EQ(file.size(), bytes);
    write_file(path("big.voc"), file);
    pc::FarPtr mem;
    EXPECT_EQ(LOADVOCTOMEM("big.voc", mem), loads) << bytes;
  }
}

TEST_F(VocPlay, SampleLoadFailures) {
  // An arbitrary non-nil value tells a pointer left alone, as for a missing file, from one set to
  // nil, as when memory is refused.
  pc::FarPtr mem{0x1234, 0x0005};
  EXPECT_FALSE(LOADVOCTOMEM("triluxor.voc", mem));
  EXPECT_EQ(mem, (pc::FarPtr{0x1234, 0x0005})) << "unchanged when the file is missing";
  write_file(path("triluxor.voc"), voc_file(100));
  take_all_memory();
  EXPECT_FALSE(LOADVOCTOMEM("triluxor.voc", mem));
  EXPECT_TRUE(mem.nil());
}

TEST_F(VocPlay, OutputSwitchesTheSpeakerOnAndPlaysFromAfterTheHeader) {
  write_file(path("CT-VOICE.DRV"), driver());
  write_file(path("triluxor.voc"), voc_file(1000));
  ASSERT_EQ(VOCINITDRIVER(), 0);
  pc::FarPtr mem;
  ASSERT_TRUE(LOADVOCTOMEM("triluxor.voc", mem));
  VOCOUTPUT(mem);
  EXPECT_NE(VOICESTATUSWORD, 0);
  const auto f = functions_called();
  // Function 4 switches the speaker and 6 starts the output, in that order, after the calls of the
  // driver start.
  EXPECT_EQ(std::vector<uint16_t>(f.end() - 2, f.end()), (std::vector<uint16_t>{4, 6}));
}

TEST_F(VocPlay, SampleShorterThanItsHeaderPlaysNothing) {
  write_file(path("CT-VOICE.DRV"), driver());
  ASSERT_EQ(VOCINITDRIVER(), 0);
  // The header is 26 bytes long. Size 20 ends just before the word that gives the first block's
  // offset, 25 lacks one byte, and 26 is a whole header with no block behind it. Even the empty
  // file must load with success, and the output must then stay silent.
  for (size_t size : {0, 1, 10, 16, 20, 25, 26}) {
    Bytes file = voc_file(1000);
    file.resize(size);
    write_file(path("short.voc"), file);
    pc::FarPtr mem;
    ASSERT_TRUE(LOADVOCTOMEM("short.voc", mem)) << size;
    VOCOUTPUT(mem);
    EXPECT_EQ(VOICESTATUSWORD, 0) << size;
  }
}

}  // namespace
