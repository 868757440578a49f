// The Creative Voice File block player: levels and times of each block kind, the end of
// output at blocks it cannot play, real files written by another tool, and damaged input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/libs/voicedrv_voc.h"
#include "tests/support/testdata.h"

namespace {

using Bytes = std::vector<uint8_t>;
using pc::voicedrv::VocPlayer;

// A level v put out at time t, in dots. The defaulted comparison lets whole sequences be compared
// at once.
struct Level {
  uint64_t t;
  uint8_t v;
  bool operator==(const Level&) const = default;
};

// The length is 24 bits, low byte first, and leaves out the four header bytes: a body of 5 bytes
// gives type, 5, 0, 0.
Bytes block(uint8_t type, const Bytes& body) {
  const auto n = static_cast<uint32_t>(body.size());
  Bytes b = {type, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16)};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The terminator is a lone type byte without a length, so block() cannot build it.
const Bytes END = {0};
// Time constant 156: 10,000 samples per second.
Bytes pcm8(const Bytes& samples) { return block(1, cat({{156, 0}, samples})); }
// The body starts with 12 bytes before the samples: rate (four bytes, low first), bits, channels,
// codec (two bytes) and four zeros. A rate of 8,000 is stored as 0x40, 0x1F, 0, 0.
Bytes pcm_new(uint32_t rate, uint8_t bits, uint8_t channels, uint16_t codec, const Bytes& data) {
  return block(9, cat({{uint8_t(rate), uint8_t(rate >> 8), uint8_t(rate >> 16), uint8_t(rate >> 24),
                        bits, channels, uint8_t(codec), uint8_t(codec >> 8), 0, 0, 0, 0},
                       data}));
}
constexpr uint64_t at10k(uint64_t n) { return n * pc::DOT_CLOCK_HZ / 10000; }
// One emulated hour, far beyond the end of any finite sound played here; the longest, 96,000
// samples at 8,000 per second, takes 12 seconds.
constexpr uint64_t FOREVER = pc::DOT_CLOCK_HZ * 3600;

struct Played {
  std::vector<Level> levels;
  bool still_playing;
};

// Runs a fresh player from t0 up to and including `until`, and collects what it puts out. The
// answer of run_to tells whether output was still going on at that time.
Played play(const Bytes& blocks, uint64_t until = FOREVER, uint64_t t0 = 0) {
  VocPlayer p;
  Played out;
  p.start(blocks, t0);
  out.still_playing = p.run_to(until, [&](uint64_t t, uint8_t v) { out.levels.push_back({t, v}); });
  return out;
}
std::vector<uint8_t> values(const Played& p) {
  std::vector<uint8_t> v;
  for (const auto& l : p.levels) v.push_back(l.v);
  return v;
}

TEST(VocPlayer, SoundDataPlaysEachSampleAtItsTimeThenEnds) {
  const Bytes blocks = cat({pcm8({0x10, 0x20, 0x30}), END});
  // Start and limit are the same moment: a level due exactly at the limit is already put out.
  const Played all = play(blocks, 1000, 1000);
  EXPECT_EQ(all.levels, (std::vector<Level>{{1000, 0x10}}));
  EXPECT_TRUE(all.still_playing);
  const Played done = play(blocks, FOREVER, 1000);
  EXPECT_EQ(done.levels,
            (std::vector<Level>{{1000, 0x10}, {1000 + at10k(1), 0x20}, {1000 + at10k(2), 0x30}}));
  EXPECT_FALSE(done.still_playing);
  // The output lasts until the last sample's period is over.
  EXPECT_TRUE(play(blocks, at10k(3) - 1).still_playing);
  // Three periods are 7,552 dots, though the last sample starts at 5,035.
  EXPECT_FALSE(play(blocks, at10k(3)).still_playing);
}

// Stereo is averaged: 0x8A and 0x94 give 0x8F, and 0x00 and 0xFF round up to 0x80. A 16-bit sample
// keeps its high byte, moved from signed to unsigned: 0x1000 gives 0x90, 0x8000 gives 0x00. In
// stereo, -256 and -768 average to -512, which gives 0x7E.
TEST(VocPlayer, FormatsMixToOneEightBitLevel) {
  struct Case {
    const char* what;
    Bytes blocks;
    std::vector<uint8_t> levels;
  };
  // Silence stores its length less one, so 2 gives three samples, and a repeat count of 2 means
  // three passes. In the extended block, 65536 - 0xE953 = 5805, and 256,000,000 / 5805 is 44,100
  // bytes, or 22,050 stereo pairs, per second. An endless repeat around blocks that take no time
  // must be left, or the player would never return.
  const std::vector<Case> cases = {
      {"8-bit mono", pcm_new(8000, 8, 1, 0, {0x00, 0xFF}), {0x00, 0xFF}},
      {"8-bit stereo", pcm_new(8000, 8, 2, 0, {0x8A, 0x94, 0x00, 0xFF}), {0x8F, 0x80}},
      {"16-bit mono",
       pcm_new(8000, 16, 1, 4, {0x00, 0x10, 0x00, 0x80, 0xFF, 0x7F}),
       {0x90, 0x00, 0xFF}},
      {"16-bit stereo",
       pcm_new(8000, 16, 2, 4, {0x00, 0x10, 0x00, 0x30, 0x00, 0xFF, 0x00, 0xFD}),
       {0xA0, 0x7E}},
      {"odd trailing byte", pcm_new(8000, 16, 1, 4, {0x00, 0x10, 0x55}), {0x90}},
      {"continuation keeps the format",
       cat({pcm_new(8000, 16, 1, 4, {0x00, 0x10}), block(2, {0x00, 0x20})}),
       {0x90, 0xA0}},
      {"extended: stereo 22,050 Hz",
       cat({block(8, {0x53, 0xE9, 0, 1}), block(1, {0xD3, 0, 0x70, 0x90})}),
       {0x80}},
      {"marker and text take no time",
       cat({block(4, {1, 0}), block(5, {'h', 'i', 0}), pcm8({0x42})}),
       {0x42}},
      {"silence", block(3, {2, 0, 156}), {0x80, 0x80, 0x80}},
      {"repeat twice more",
       cat({block(6, {2, 0}), pcm8({0x11}), block(7, {}), pcm8({0x22})}),
       {0x11, 0x11, 0x11, 0x22}},
      {"stray repeat end", cat({pcm8({0x11}), block(7, {}), pcm8({0x22})}), {0x11, 0x22}},
      {"endless repeat of nothing ends",
       cat({block(6, {0xFF, 0xFF}), block(4, {1, 0}), block(7, {}), pcm8({7})}),
       {7}},
  };
  for (const auto& c : cases) EXPECT_EQ(values(play(cat({c.blocks, END}))), c.levels) << c.what;
}

TEST(VocPlayer, TimesFollowEachBlocksRate) {
  // The extended block's rate replaces the time constant 0 of the sound block after it. That block
  // holds three stereo pairs, the silence is one sample long, and two samples follow: six levels.
  const Played p = play(cat({block(8, {0x53, 0xE9, 0, 1}), block(1, {0, 0, 0, 0, 1, 1, 2, 2}),
                             block(3, {0, 0, 156}), pcm_new(25175, 8, 1, 0, {5, 6}), END}));
  // Two periods of 22,050 per second, the start of the third pair; a pair takes one period, not
  // two.
  const uint64_t stereo = 2 * pc::DOT_CLOCK_HZ / 22050;
  ASSERT_EQ(p.levels.size(), 6u);
  EXPECT_EQ(p.levels[2].t, stereo);
  EXPECT_EQ(p.levels[3].t, 3 * pc::DOT_CLOCK_HZ / 22050);  // silence follows the sound
  EXPECT_EQ(p.levels[4].t, p.levels[3].t + at10k(1));
  EXPECT_EQ(p.levels[5].t, p.levels[4].t + 1000);  // one sample per 1,000 dots
}

TEST(VocPlayer, EndlessRepeatOfSoundKeepsPlaying) {
  const Bytes blocks = cat({block(6, {0xFF, 0xFF}), pcm8({1, 2}), block(7, {}), END});
  const Played p = play(blocks, at10k(1000));
  EXPECT_TRUE(p.still_playing);
  // Samples 0 to 1,000 are due by then, the last one exactly at the limit.
  EXPECT_EQ(p.levels.size(), 1001u);
}

TEST(VocPlayer, WhatCannotBePlayedEndsTheOutput) {
  // Put after a bad block, its 0x55 would show up if the player skipped that block instead of
  // stopping.
  const Bytes more = cat({pcm8({0x55}), END});  // never reached
  // The rates refused here come out above 48,000: time constant 240 leaves 16 microseconds, or
  // 62,500 samples per second, and the extended 0xFFF0 gives 256,000,000 / 16.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty image", {}},
      {"terminator", cat({END, more})},
      {"ADPCM sound data", cat({block(1, {156, 1, 0x12, 0x34}), more})},
      {"16-bit codec in old block", cat({block(1, {156, 4, 0x12, 0x34}), more})},
      {"newer block, A-law", cat({pcm_new(8000, 8, 1, 6, {1, 2}), more})},
      {"newer block, bits disagree", cat({pcm_new(8000, 16, 1, 0, {1, 2}), more})},
      {"newer block, four channels", cat({pcm_new(8000, 8, 4, 0, {1, 2, 3, 4}), more})},
      {"newer block, rate 0", cat({pcm_new(0, 8, 1, 0, {1, 2}), more})},
      {"newer block, rate beyond the card", cat({pcm_new(48001, 8, 1, 0, {1, 2}), more})},
      {"time constant beyond the card", cat({block(1, {240, 0, 0x12, 0x34}), more})},
      {"extended, rate beyond the card",
       cat({block(8, {0xF0, 0xFF, 0, 0}), block(1, {156, 0, 1, 2}), more})},
      {"newer block too short", cat({block(9, {0x40, 0x1F, 0, 0, 8, 1}), more})},
      {"continuation first", cat({block(2, {1, 2}), more})},
      {"unknown type", cat({block(10, {1, 2}), more})},
      {"extended, packed", cat({block(8, {0, 0xE0, 1, 0}), more})},
      {"header cut", {1, 5, 0}},
      {"length past the image", cat({{1, 0xFF, 0xFF, 0, 156, 0}, more})},
  };
  for (const auto& [what, blocks] : cases) {
    const Played p = play(blocks);
    EXPECT_TRUE(p.levels.empty()) << what;
    EXPECT_FALSE(p.still_playing) << what;
  }
}

Bytes sox_file(const std::string& name) {
  return testing_support::read_bytes(testing_support::sox_voc(name));
}

TEST(VocPlayer, RealFilesPlayThroughAndEnd) {
  struct Case {
    const char* file;
    // Levels expected, one per frame whatever the number of channels.
    size_t frames;
    uint32_t rate;  // as the blocks give it
  };
  // The 16-bit file's block length stops short of its last few samples; the bytes after it
  // do not make a block that fits, so the output ends there.
  for (const Case c :
       {Case{"sine440-11k-u8.voc", 16538, 10989}, Case{"long-8k-u8.voc", 96000, 8000},
        Case{"stereo-22k-u8.voc", 22050, 22050}, Case{"chord-22k-s16.voc", 44096, 22050}}) {
    const Bytes file = sox_file(c.file);
    ASSERT_GT(file.size(), 26u) << c.file;
    // The player takes the blocks alone, so the file's 26-byte header is cut off first.
    const Played p = play(Bytes(file.begin() + 26, file.end()));
    EXPECT_FALSE(p.still_playing) << c.file;
    ASSERT_EQ(p.levels.size(), c.frames) << c.file;
    // Worked out from the start of the sound, so a period rounded for each sample would show up as
    // drift at the last level.
    EXPECT_EQ(p.levels.back().t, (c.frames - 1) * pc::DOT_CLOCK_HZ / c.rate) << c.file;
    unsigned loud = 0;
    // More than 32 steps away from the middle, 0x80. Without this, the right number of silent
    // levels would pass.
    for (const auto& l : p.levels) loud += (l.v < 0x60 || l.v > 0xA0);
    EXPECT_GT(loud, c.frames / 10) << c.file;
  }
}

// Whether a chain of blocks holds a repeat start, walked by the format's own framing (type,
// 24-bit length) up to the terminator or the first block that does not fit.
bool holds_repeat(const Bytes& b) {
  for (size_t at = 0; at + 4 <= b.size() && b[at] != 0;) {
    // Counts even when the block's body does not fit. That errs on the careful side: the caller
    // then only leaves out its check that the file ends.
    if (b[at] == 6) return true;
    // Four header bytes and the length: from a sound block of length 4 the next header is 8 bytes
    // on.
    at += 4 + (b[at + 1] | b[at + 2] << 8 | b[at + 3] << 16);
  }
  return false;
}

// Damaged files: every read stays inside the bytes given (the sanitizer build checks it),
// every level comes in time order and not before it is due, never more than one a
// microsecond (the shortest time constant), and without a repeat a file of at most 626 bytes has
// ended within the hour.
TEST(VocPlayer, DamagedFilesNeverReadOutsideTheirBytesAndEnd) {
  std::vector<Bytes> seeds;
  for (const char* f : {"sine440-11k-u8.voc", "stereo-22k-u8.voc", "chord-22k-s16.voc"}) {
    const Bytes file = sox_file(f);
    // Keeping 600 bytes of blocks bounds the playing time. The longest sound for its size is a
    // 7-byte silence block, at most 65,536 samples of 256 microseconds or 16.8 seconds; 85 of them
    // last about 24 minutes.
    seeds.emplace_back(file.begin() + 26, file.begin() + std::min<size_t>(file.size(), 26 + 600));
  }
  seeds.push_back(cat({block(6, {3, 0}), block(8, {0x53, 0xE9, 0, 1}), pcm8({1, 2}),
                       block(3, {9, 0, 100}), block(7, {}), block(2, {3}), END}));
  // A fixed seed gives the same rounds on each run, so a round named in a failure can be repeated.
  std::mt19937 rng(1234);
  int ended = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % b.size();
      switch (rng() % 3) {
        case 0: b[at] = static_cast<uint8_t>(rng()); break;
        // Small values hit the known block types 0 to 9 far more often than a random byte does.
        case 1: b[at] = static_cast<uint8_t>(rng() % 10); break;
        // Cuts the data after this byte. At least one byte stays, so the next remainder by
        // b.size() is never by zero.
        default: b.resize(at + 1); break;
      }
    }
    VocPlayer p;
    p.start(b, 0);
    uint64_t t = 0, last = 0, count = 0;
    bool playing = true, in_order = true;
    // Holds t by reference: t must be raised before each run_to, or levels that are due would
    // count as early.
    const auto sink = [&](uint64_t at, uint8_t) {
      in_order &= at >= last && at <= t;
      last = at;
      ++count;
    };
    for (int step = 0; step < 8 && playing; ++step) {
      t += pc::DOT_CLOCK_HZ;
      playing = p.run_to(t, sink);
    }
    ASSERT_TRUE(in_order) << "round " << round;
    ASSERT_LE(count, 1000000u * 8 + 1) << "round " << round;
    // A damaged repeat count may be endless, so only files without a repeat have to end.
    if (!holds_repeat(b)) {
      t = FOREVER;
      ASSERT_FALSE(playing && p.run_to(t, sink)) << "round " << round << " plays on";
      ASSERT_TRUE(in_order) << "round " << round;
    }
    ended += !p.playing();
  }
  // Guards the test itself: if most players were still running, the check of the end would say
  // little.
  EXPECT_GT(ended, 10000) << "most damaged files end";
}

}  // namespace
