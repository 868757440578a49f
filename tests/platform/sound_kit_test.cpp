// The module-player kit on the emulated PC: the card probe, DOIT's results and what it takes
// from the machine, ENDIT giving it back, and the sound reaching each kind of output.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "platform/dos/runtime.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/pic.h"
#include "platform/hardware/pit.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/sound.h"
#include "platform/libs/modkit.h"
#include "platform/machine.h"
#include "tests/platform/sound_fixture.h"
#include "tests/support/powered_pc.h"
#include "tests/support/testdata.h"

namespace {

using namespace sound_fixture;
namespace kit = pc::modkit;

// What the kit may take while playing and must leave as it was otherwise.
struct MachineState {
  uint32_t timer_period;
  pc::IrqHandler vector;
  uint8_t mask, port61;
  bool operator==(const MachineState&) const = default;
};

// Only the low two bits of port 61h are kept, the speaker's gate and data enable; the others are
// not the kit's to restore, and some change by themselves on a PC.
MachineState machine_state() {
  return {pc::pit_period(0), pc::timer_vector(), pc::inb(pc::PIC_MASK_PORT),
          static_cast<uint8_t>(pc::inb(pc::SPEAKER_PORT) & 3)};
}

// Reads just the low word of the BIOS count, which wraps after 65,536 ticks, about an hour; the
// tests compare counts seconds apart.
uint32_t bios_ticks() { return pc::peekw(pc::BIOS_DATA_SEG, pc::BIOS_TICKS_OFF); }

class Kit : public testing_support::PoweredPc {
 protected:
  Kit() : PoweredPc(true) {}
  void SetUp() override {
    PoweredPc::SetUp();
    // More than the 524,288 bytes free on the emulated PC, so by default the free memory is the
    // bound and not this limit.
    kit::set_heap_limit(600000);
    pc::sound::record_into(&wav);
    tone = temp_file("tone.mod", tone_module());
  }
  // ENDIT may follow one the test has already made, as a second call changes nothing. The recorder
  // holds a pointer to wav, so it must be detached before the fixture is destroyed.
  void TearDown() override {
    kit::ENDIT();
    pc::sound::record_into(nullptr);
  }
  std::vector<int16_t> wav;
  std::string tone;
};

// The probe returns the port to hand to DOIT; its 0 for no card is the port value DOIT refuses
// with result 3.
TEST_F(Kit, ProbeFindsTheCardAt22CAndNothingWithoutIt) {
  EXPECT_EQ(kit::IDENTIFYSB(), 0x22C);
  pc::sound::set_sb_present(false);
  EXPECT_EQ(kit::IDENTIFYSB(), 0);
}

TEST_F(Kit, DoitResultsLeaveTheMachineAloneOnFailure) {
  // 3,000 bytes are more than the 1,084 of a module's header, so the file is not merely too short
  // to hold one.
  const std::string text = temp_file("readme.mod", std::vector<uint8_t>(3000, 'x'));
  const auto tone_size = static_cast<uint32_t>(std::filesystem::file_size(tone));
  struct Case {
    const char* what;
    std::string file;
    // The two cases around HEAP_MARGIN pin the exact bound: file size plus margin is enough, one
    // byte less gives result 2.
    uint32_t heap;
    uint16_t port, port2;
    uint8_t result;
  } cases[] = {
      {"a module", tone, 600000, 0x22C, 0, 0},
      {"a module that just fits", tone, tone_size + kit::HEAP_MARGIN, 0x22C, 0, 0},
      {"one byte short of heap", tone, tone_size + kit::HEAP_MARGIN - 1, 0x22C, 0, 2},
      {"a missing file", "/nonexistent/triluxor.mod", 600000, 0x22C, 0, 1},
      {"a file that is not a module", text, 600000, 0x22C, 0, 1},
      {"no port at all", tone, 600000, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pc::machine_reset();
    kit::set_heap_limit(c.heap);
    // Taken after the reset and before DOIT, so that a difference can only come from the call. The
    // comparison is made for failures alone, because a successful start takes the timer.
    const MachineState before = machine_state();
    const uint32_t free_before = kit::heap_largest_free();
    EXPECT_EQ(kit::DOIT(c.file, c.port, c.port2, 8000), c.result);
    EXPECT_EQ(kit::playing(), c.result == 0);
    if (c.result != 0) {
      EXPECT_EQ(machine_state(), before);
      EXPECT_EQ(kit::heap_largest_free(), free_before);
    }
    kit::ENDIT();
  }
}

// One limit on each side of the 524,288 free bytes: 600,000 leaves the free memory to decide,
// 100,000 decides itself.
TEST_F(Kit, HeapIsTheSmallerOfTheLimitAndTheFreeMemory) {
  kit::set_heap_limit(600000);
  EXPECT_EQ(kit::heap_largest_free(), 524288u);
  kit::set_heap_limit(100000);
  EXPECT_EQ(kit::heap_largest_free(), 100000u);
}

TEST_F(Kit, PlayingHoldsTheTimerAndEnditGivesEverythingBackOnce) {
  const MachineState before = machine_state();
  ASSERT_EQ(kit::DOIT(tone, kit::IDENTIFYSB(), 0, 8000), 0);
  // 1,193,180 / 8,000 = 149.1, cut to 149, so the timer really interrupts about 8,008 times a
  // second.
  EXPECT_EQ(pc::pit_period(0), 149u);
  EXPECT_EQ(pc::pit_mode(0), 3);
  EXPECT_EQ(pc::pit_mode(2), 0);
  // 0xFC has bits 0 and 1 clear: the timer and keyboard interrupts stay enabled and the other six
  // lines are masked.
  EXPECT_EQ(pc::inb(pc::PIC_MASK_PORT), 0xFC);
  EXPECT_EQ(pc::inb(pc::SPEAKER_PORT) & 3, 3);
  EXPECT_NE(pc::timer_vector(), before.vector);
  EXPECT_LT(kit::heap_largest_free(), 524288u);

  const uint32_t ticks = bios_ticks();
  play(1.0);
  EXPECT_EQ(bios_ticks(), ticks) << "the kit does not pass the tick on to the BIOS";

  kit::ENDIT();
  const MachineState after = machine_state();
  EXPECT_EQ(after.timer_period, 65536u);
  EXPECT_EQ(after, before);
  EXPECT_EQ(kit::heap_largest_free(), 524288u);
  // A second ENDIT must not restore again, or it could undo what others have set since the first.
  kit::ENDIT();
  EXPECT_EQ(machine_state(), after);
  play(1.0);
  // With the count back at 65,536 the timer ticks 18.2 times a second, so one second adds at least
  // 18.
  EXPECT_GE(bios_ticks(), ticks + 18) << "the BIOS time of day runs again";
}

TEST_F(Kit, TheExitChainStopsTheMusic) {
  ASSERT_EQ(kit::DOIT(tone, kit::IDENTIFYSB(), 0, 8000), 0);
  // Runs the chain as a Pascal program's exit does. The pointer is cleared before the call because
  // a handler may set it to the next one; left as it was, a handler that sets nothing would run
  // forever.
  while (pc::ExitProc) {
    const pc::ExitProcFn p = pc::ExitProc;
    pc::ExitProc = nullptr;
    p();
  }
  EXPECT_FALSE(kit::playing());
  EXPECT_EQ(pc::pit_period(0), 65536u);
}

TEST_F(Kit, TheCardPlaysTheModuleAtItsPitchAndTempo) {
  ASSERT_EQ(kit::DOIT(tone, kit::IDENTIFYSB(), 0, 8000), 0);
  play(6.0);
  // The first note sounds until 0.96 s, so this window lies inside it, clear of the start and the
  // cut.
  const double f = frequency(wav, at_seconds(0.2), at_seconds(0.8));
  EXPECT_NEAR(f, TONE_HZ, TONE_HZ * 0.01);
  const auto starts = onsets(wav, 300);
  // Notes start near 0, 1.92, 3.84 and 5.76 s, so six seconds leave room to demand three.
  ASSERT_GE(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i] - starts[i - 1], NOTE_SPACING_S, 0.02);
  EXPECT_LT(rms(wav, at_seconds(1.2), at_seconds(1.8)), 50) << "the note was cut";
}

// Switching on and off fades: no sample jumps much further than the tone itself moves.
TEST_F(Kit, StartAndStopHaveNoClicks) {
  for (bool card : {true, false}) {
    SCOPED_TRACE(card ? "card" : "speaker");
    pc::machine_reset();
    kit::set_heap_limit(600000);
    // Each pass counts its times from an empty recording: quiet to 0.1 s, playing to 0.6 s, then
    // quiet to 0.8 s. The steady window from 0.3 to 0.55 s avoids both switches.
    wav.clear();
    pc::sound::set_sb_present(card);
    pc::sound::record_into(&wav);
    play(0.1);
    const uint16_t port = card ? kit::IDENTIFYSB() : uint16_t{0x42};
    ASSERT_EQ(kit::DOIT(tone, port, 0, 8000), 0);
    play(0.5);
    kit::ENDIT();
    play(0.2);
    const int steady = max_step(wav, at_seconds(0.3), at_seconds(0.55));
    // Without a real tone here the limits below would be close to 0 and mean nothing.
    ASSERT_GT(steady, 20);
    // The speaker's pulses leave a small ripple where they stop (under 2% of full scale).
    const int limit = card ? steady * 3 / 2 : steady * 3;
    EXPECT_LE(max_step(wav, 0, at_seconds(0.3)), limit);
    EXPECT_LE(max_step(wav, at_seconds(0.55), wav.size()), limit);
    EXPECT_LT(rms(wav, at_seconds(0.65), at_seconds(0.8)), 20) << "silent after the stop";
  }
}

TEST_F(Kit, WithoutTheCardTheSpeakerPlays) {
  pc::sound::set_sb_present(false);
  ASSERT_EQ(kit::IDENTIFYSB(), 0);
  // 42h is the data port of timer channel 2, which drives the speaker; giving it as the output
  // port selects the speaker.
  ASSERT_EQ(kit::DOIT(tone, 0x42, 0, 8000), 0);
  play(0.9);
  EXPECT_GT(rms(wav, at_seconds(0.2), at_seconds(0.8)), 1000);
  // The copy needs at least 0.8 s recorded, which the 0.9 s played provides. The mean is taken off
  // because frequency() counts crossings of zero, and a tone lying wholly above zero has none.
  std::vector<int16_t> ac(wav.begin() + at_seconds(0.2), wav.begin() + at_seconds(0.8));
  const double mean = std::accumulate(ac.begin(), ac.end(), 0.0) / double(ac.size());
  for (auto& v : ac) v = int16_t(v - mean);  // the pulses ride on a steady level
  EXPECT_NEAR(frequency(ac, 0, ac.size()), TONE_HZ, TONE_HZ * 0.02);
  EXPECT_GT(host.audio_samples, 0u) << "the host hears it too";
}

TEST_F(Kit, AnyOtherPortGetsOneByteATick) {
  std::vector<uint8_t> bytes;
  pc::port_attach(0x378, "printer port", nullptr, [&](uint8_t v) { bytes.push_back(v); });
  ASSERT_EQ(kit::DOIT(tone, 0x378, 0, 8000), 0);
  play(1.0);
  // One byte each timer interrupt makes about 8,008 in the second.
  EXPECT_NEAR(double(bytes.size()), pc::PIT_HZ / 149.0, 10);
  // The bytes are unsigned samples around 0x80, so the tone must swing well past it both ways.
  EXPECT_GT(*std::max_element(bytes.begin(), bytes.end()), 0x90);
  EXPECT_LT(*std::min_element(bytes.begin(), bytes.end()), 0x70);
  EXPECT_LT(rms(wav, 0, wav.size()), 1) << "nothing reaches the card";
}

// Damaged copies of the demo's own module load or are refused; either way nothing crashes,
// hangs or reads outside the file (the sanitizer build checks that).
TEST_F(Kit, DamagedModulesDoNoHarm) {
  const auto good = testing_support::read_bytes(testing_support::data_dir() + "/triluxor.mod");
  for (const auto& d : testing_support::damaged_modules(good)) {
    SCOPED_TRACE(d.what);
    pc::machine_reset();
    kit::set_heap_limit(600000);
    const uint8_t r = kit::DOIT(temp_file("damaged.mod", d.bytes), kit::IDENTIFYSB(), 0, 8000);
    // Heap and port are ample here, so results 2 and 3 would be wrong answers to a damaged file.
    // Time is played on after a refusal too.
    EXPECT_TRUE(r == 0 || r == 1) << int(r);
    play(1.0);
    kit::ENDIT();
  }
}

TEST_F(Kit, RealWorldModulesPlayAndDamagedOnesDoNoHarm) {
  const std::string corpus = testing_support::outside_corpus();
  // The outside modules are optional: without them the test is skipped, not failed.
  if (corpus.empty()) GTEST_SKIP() << testing_support::NO_OUTSIDE_CORPUS;
  const std::string dir = corpus + "/modules";
  // Damaged files may load or not; either way nothing crashes or hangs.
  struct Case {
    const char* file;
    bool audible;
  } cases[] = {
      {"APATHY.MOD", true},
      {"IMS.beast-busters1.st", true},
      {"ZONE-2A.mod", true},
      {"crystals.mod", true},
      {"fairli.mod", true},
      {"pennylane.mod", true},     // 15 instruments, refused by the player's own check
      {"zob-the-zob.mod", false},  // its instruments hold no sample data at all
      {"load_hmn_truncated.mod", false},
      {"load_mod_no_null_terminator.mod", false},
      {"load_mod_no_valid_orders.mod", false},
      {"load_st_truncated.mod", false},
      {"play_mod_bad_invloop.mod", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    pc::machine_reset();
    kit::set_heap_limit(600000);
    wav.clear();
    pc::sound::record_into(&wav);
    const uint8_t r = kit::DOIT(dir + "/" + c.file, kit::IDENTIFYSB(), 0, 8000);
    // An audible module must load; for the others a refusal with 1 is as good as loading.
    EXPECT_TRUE(c.audible ? r == 0 : r == 0 || r == 1);
    play(3.0);
    if (c.audible) {
      EXPECT_GT(rms(wav, 0, wav.size()), 100);
    }
    kit::ENDIT();
  }
}

}  // namespace
