// A PC that has been on for ten years, or 20,000, runs the demo exactly as one just switched
// on: the same frames at the same distances (the retrace), the same time-of-day ticks (the
// timer interrupt), the same sound (the music, the sample loop and its restarts), sample
// for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/pit.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/vga.h"
#include "tests/support/demo_run.h"

namespace {

using testing_support::DemoRun;
using testing_support::Key;

// Frames, timer ticks and 48 kHz samples all fall on the same grid every 359.2 s
// (9,042,860,000 dots: the least common multiple of a frame's 359,200 dots, of 1,258,750
// dots = 59,659 PIT ticks and of 25,175 dots = 48 samples): started on that grid, a run must
// give the very same output. 950,567 steps of it are 10.8 years, and 6.7 s into the run the
// product of the dots and the timer's 1,193,180 Hz passes 2^64; 1,757,105,791 steps are
// 20,000 years, near the end of the 64-bit dot count (23,000 years).
constexpr uint64_t GRID_DOTS = 9'042'860'000;
constexpr uint64_t TEN_YEARS_ON = 950'567 * GRID_DOTS;
constexpr uint64_t TWENTY_THOUSAND_YEARS_ON = 1'757'105'791 * GRID_DOTS;
constexpr uint64_t YEAR_S = 36525 * 864;  // 365.25 days
static_assert(TEN_YEARS_ON / pc::DOT_CLOCK_HZ > 10 * YEAR_S);
static_assert(TWENTY_THOUSAND_YEARS_ON / pc::DOT_CLOCK_HZ > 20000 * YEAR_S);

struct Seen {
  std::vector<size_t> frames;        // a digest of each frame's picture and registers
  std::vector<uint64_t> frame_dots;  // each frame's retrace, counted from power-on
  std::vector<uint32_t> bios_ticks;  // the time of day at each frame
  std::vector<int16_t> sound;        // the recording from power-on
  uint64_t end_dots = 0;             // emulated time at the end, from power-on
};

Seen run_from(uint64_t power_on_dots, bool card) {
  Seen seen;
  DemoRun run;
  run.frames = 700;  // 10 s: the sample loop restarts twice
  run.keys = {{60, {Key{' '}}}, {200, {Key{'f'}}}, {330, {Key{'3'}}}, {450, {Key{'C'}}}};
  run.host.audio = card;
  run.power_on_dots = power_on_dots;
  run.on_power_on = [&] { pc::sound::record_into(&seen.sound); };
  run.on_frame = [&](long) {
    std::string bytes(reinterpret_cast<const char*>(pc::video()), 64000);
    for (const auto& e : pc::vga().dac) bytes.append(reinterpret_cast<const char*>(e.data()), 3);
    bytes += std::to_string(pc::vga_start_address()) + "/" + std::to_string(pc::vga_line_compare());
    seen.frames.push_back(std::hash<std::string_view>{}(bytes));
    seen.frame_dots.push_back(pc::clock_now() - power_on_dots);
    seen.bios_ticks.push_back(pc::peekw(pc::BIOS_DATA_SEG, pc::BIOS_TICKS_OFF) |
                              uint32_t{pc::peekw(pc::BIOS_DATA_SEG, pc::BIOS_TICKS_OFF + 2)} << 16);
  };
  EXPECT_EQ(run.run(), 0);
  seen.end_dots = pc::clock_now() - power_on_dots;
  pc::sound::record_into(nullptr);
  return seen;
}

TEST(LongRun, YearsOnTheDemoRunsAsOnTheFirstDay) {
#ifdef TRILU_MOD
  const std::vector<bool> cards = {true, false};  // the music on the card, then the speaker
#else
  const std::vector<bool> cards = {true};
#endif
  for (const bool card : cards) {
    SCOPED_TRACE(card ? "with the sound card" : "without the sound card");
    const Seen fresh = run_from(0, card);
    ASSERT_EQ(fresh.frames.size(), 700u);
    for (const uint64_t on : {TEN_YEARS_ON, TWENTY_THOUSAND_YEARS_ON}) {
      SCOPED_TRACE(on / pc::DOT_CLOCK_HZ / YEAR_S);
      const Seen late = run_from(on, card);
      EXPECT_EQ(late.frames, fresh.frames);
      EXPECT_EQ(late.frame_dots, fresh.frame_dots);
      EXPECT_EQ(late.bios_ticks, fresh.bios_ticks);
      EXPECT_EQ(late.end_dots, fresh.end_dots);
      ASSERT_EQ(late.sound.size(), fresh.sound.size());
      EXPECT_TRUE(late.sound == fresh.sound) << "the recordings differ";
    }
    // The normal run itself: frames one standard refresh apart and sound; the sample loop
    // leaves the timer to the BIOS, which counts 1,193,180 / 65,536 ticks a second.
    for (size_t i = 1; i < fresh.frame_dots.size(); ++i)
      ASSERT_EQ(fresh.frame_dots[i] - fresh.frame_dots[i - 1], pc::DOTS_PER_FRAME) << i;
#ifndef TRILU_MOD
    const double seconds = double(fresh.frame_dots.back()) / double(pc::DOT_CLOCK_HZ);
    EXPECT_NEAR(fresh.bios_ticks.back(), seconds * 1193180 / 65536, 1.0);
#endif
    EXPECT_TRUE(std::any_of(fresh.sound.begin(), fresh.sound.end(), [](int16_t s) { return s; }));
  }
}

}  // namespace
