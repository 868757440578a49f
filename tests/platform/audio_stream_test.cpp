// The host's sound queue on simulated clocks: rate control against a device whose clock runs
// fast or slow, the fades over gaps and skips, and the end of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/hosts/realtime/audio_stream.h"

namespace pc {
namespace {

constexpr unsigned RATE = 48000, PERIOD = 2048;     // as the desktop asks for
constexpr double REFRESH_HZ = 25175000.0 / 359200;  // the VGA's 70.086 Hz

// A 440 Hz tone at half scale: its largest step from one sample to the next is 1,439.
int16_t tone(uint64_t i) {
  return int16_t(std::lround(16384 * std::sin(2 * M_PI * 440 * double(i) / RATE)));
}
constexpr int TONE_STEP = 1440;
// A fade lasts 5 ms, 240 samples at 48 kHz: a level moves by at most 1/240 of itself a sample,
// the tone's full level by at most 69.
constexpr int FADE_SAMPLES = 240;
constexpr int FADE_STEP = 16384 / FADE_SAMPLES + 1;

int max_step(const std::vector<int16_t>& v) {
  int m = 0;
  for (size_t i = 1; i < v.size(); ++i) m = std::max(m, std::abs(v[i] - v[i - 1]));
  return m;
}

size_t longest_silence(const std::vector<int16_t>& v) {
  size_t longest = 0, run = 0;
  for (int16_t s : v) longest = std::max(longest, run = s == 0 ? run + 1 : 0);
  return longest;
}

// The machine pushes a refresh's worth of the tone at the stream's speed; the device pulls a
// period at a time on its own clock, `device_clock` times the machine's.
struct Simulation {
  AudioStream stream{RATE, PERIOD};
  double owed = 0;
  uint64_t made = 0;
  std::vector<int16_t> heard;

  double low = 2, high = 0, sum = 0;  // the speeds asked for since the last reset
  long pushes = 0;
  unsigned max_fill = 0;  // queued after a push, since the last reset
  void push_refresh() {
    low = std::min(low, stream.speed());
    high = std::max(high, stream.speed());
    sum += stream.speed();
    ++pushes;
    owed += RATE / REFRESH_HZ * stream.speed();
    const unsigned n = unsigned(owed);
    owed -= n;
    std::vector<int16_t> block(n);
    for (auto& s : block) s = tone(made++);
    stream.push(block.data(), n);
    max_fill = std::max(max_fill, stream.queued());
  }
  void pull(unsigned n = PERIOD) {
    heard.resize(heard.size() + n);
    stream.pull(&heard[heard.size() - n], n);
  }
  // Runs on for `seconds`; a refresh is late by `stall` seconds `stall_at` seconds from now.
  double next_refresh = 0, next_pull = 0;
  void run(double seconds, double device_clock, double stall_at = -1, double stall = 0) {
    const double period_s = PERIOD / (RATE * device_clock), end = next_refresh + seconds;
    if (stall_at >= 0) stall_at += next_refresh;
    while (next_refresh < end) {
      if (next_pull < next_refresh) {
        pull();
        next_pull += period_s;
      } else {
        push_refresh();
        next_refresh += 1 / REFRESH_HZ;
        if (stall_at >= 0 && next_refresh >= stall_at) {
          next_refresh += stall;
          stall_at = -1;
        }
      }
    }
  }
};

TEST(RateControl, ADeviceClockFastOrSlowNeitherEmptiesNorFloodsTheQueue) {
  for (double drift : {0.003, -0.003, 0.0}) {
    SCOPED_TRACE(drift);
    Simulation sim;
    sim.run(150, 1 + drift);  // settling, the start's larger target come down
    const StreamStats settled = sim.stream.stats();
    sim.low = 2, sim.high = 0, sim.sum = 0, sim.pushes = 0, sim.max_fill = 0;
    sim.run(120, 1 + drift);
    const StreamStats s = sim.stream.stats();
    EXPECT_EQ(s.underruns, 0u);
    EXPECT_EQ(s.skips, 0u);
    EXPECT_GE(s.min_fill, PERIOD / 2) << "the queue came near running dry";
    EXPECT_LE(sim.max_fill, 2 * s.target);
    EXPECT_EQ(s.target, settled.target) << "no underrun, so the latency stays";
    // The speed has found the clock difference and stays near it: the device's pulls of a
    // whole period leave a slow ripple of the measured fill (0.002 is 3.5 cents).
    EXPECT_NEAR(sim.sum / double(sim.pushes), 1 + drift, 0.0005);
    EXPECT_GT(sim.low, 1 + drift - 0.002);
    EXPECT_LT(sim.high, 1 + drift + 0.002);
    EXPECT_LE(s.max_speed, 1.005);
    EXPECT_GE(s.min_speed, 0.995);
    EXPECT_LE(max_step(sim.heard), TONE_STEP) << "the sound was never broken";
  }
}

TEST(RateControl, AClockBeyondTheLimitIsFollowedAtTheLimitWithFadedGaps) {
  Simulation sim;
  sim.run(30, 1.04);  // SDL's disk driver runs about 4 % fast
  const StreamStats s = sim.stream.stats();
  EXPECT_GT(s.underruns, 0u);
  EXPECT_DOUBLE_EQ(s.max_speed, 1.005);
  // A gap fades out and in: no step is much larger than the tone's own.
  EXPECT_LE(max_step(sim.heard), TONE_STEP + FADE_STEP);
}

// A stalled machine: the queue runs dry, fades, then the latency grows and comes back slowly.
TEST(AudioStream, AStallFadesOutAndInAndRaisesTheTargetForAWhile) {
  Simulation sim;
  // One device period and 20 ms once calm, twice that at the start.
  const unsigned calm_target = PERIOD + RATE * 20 / 1000;
  EXPECT_EQ(sim.stream.target(), 2 * calm_target);
  sim.run(150, 1.0);
  EXPECT_EQ(sim.stream.target(), calm_target);
  sim.run(10, 1.0, 7, 0.2);
  const StreamStats s = sim.stream.stats();
  EXPECT_EQ(s.underruns, 1u);
  EXPECT_GT(s.target, calm_target);
  // The fade: at most the tone's step plus the full level's share of one fade step.
  EXPECT_LE(max_step(sim.heard), TONE_STEP + FADE_STEP);
  // Silence while the queue refills, with no stray sample in it.
  EXPECT_GE(longest_silence(sim.heard), RATE / 10);
  sim.run(150, 1.0);
  EXPECT_EQ(sim.stream.target(), calm_target) << "back to the calm latency";
  EXPECT_EQ(sim.stream.stats().underruns, 1u);
}

// Each stall that runs the queue dry raises its target by half, up to 250 ms (12,000 samples).
TEST(AudioStream, StallsRaiseTheLatencyTo250msAtMost) {
  Simulation sim;
  for (int i = 0; i < 6; ++i) sim.run(2, 1.0, 1, 0.3);
  EXPECT_EQ(sim.stream.stats().underruns, 6u);
  EXPECT_EQ(sim.stream.target(), 12000u);
}

// A flood while playing (the device stopped pulling for a while) skips between fades; one
// before the sound starts is simply not heard.
TEST(AudioStream, AFloodedQueueSkipsBetweenFades) {
  Simulation sim;
  sim.run(1, 1.0);
  for (int i = 0; i < 35; ++i) sim.push_refresh();  // half a second at once
  sim.pull(RATE / 4);
  EXPECT_EQ(sim.stream.stats().skips, 1u);
  EXPECT_EQ(sim.stream.stats().underruns, 0u);
  EXPECT_LE(sim.stream.queued(), sim.stream.target());
  EXPECT_LE(max_step(sim.heard), TONE_STEP + FADE_STEP);

  AudioStream waiting(RATE, PERIOD);
  std::vector<int16_t> block(RATE / 2, 1000);
  waiting.push(block.data(), unsigned(block.size()));
  waiting.pull(block.data(), PERIOD);
  EXPECT_EQ(waiting.stats().skips, 0u);
  EXPECT_EQ(waiting.queued(), waiting.target() - PERIOD);
}

// A second and a half of refreshes with no pull overfills the queue: the device must hear an
// unbroken stretch of the newest sound, whether it had not started yet or stalled playing.
TEST(AudioStream, ADeviceThatStartsLateOrStallsHearsNoJoin) {
  for (const bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "stalled while playing" : "started late");
    Simulation sim;
    if (playing) sim.run(1, 1.0);
    for (int i = 0; i < 105; ++i) sim.push_refresh();
    sim.run(1, 1.0);
    EXPECT_LE(max_step(sim.heard), TONE_STEP + FADE_STEP);
    EXPECT_EQ(sim.stream.stats().skips, playing ? 1u : 0u);
    EXPECT_EQ(sim.stream.stats().underruns, 0u);
  }
}

TEST(AudioStream, TheEndPlaysOutWhatIsQueuedThenFadesTheLastLevel) {
  AudioStream stream(RATE, PERIOD);
  std::vector<int16_t> block(2 * PERIOD + 20 * RATE / 1000, 12000);  // a steady level
  stream.push(block.data(), unsigned(block.size()));
  stream.finish();
  std::vector<int16_t> heard(4 * PERIOD);
  stream.pull(heard.data(), unsigned(heard.size()));
  EXPECT_TRUE(stream.silent());
  const size_t fade = FADE_SAMPLES;
  // Every queued sample was heard (the first ones fading in), then the level faded out.
  EXPECT_EQ(heard[block.size() - 1], 12000);
  EXPECT_EQ(heard[block.size() + fade], 0);
  EXPECT_LE(max_step(heard), 12000 / FADE_SAMPLES + 1);
  EXPECT_EQ(std::count(heard.begin() + long(block.size() + fade), heard.end(), 0),
            long(heard.size() - block.size() - fade));
}

// The machine stalled just before the end: the sound has faded out already, and the run's
// last few milliseconds must not come back on their own as a blip.
TEST(AudioStream, AQueueThatRanDryBeforeTheEndStaysSilent) {
  AudioStream stream(RATE, PERIOD);
  std::vector<int16_t> block(stream.target(), 12000);
  stream.push(block.data(), unsigned(block.size()));
  std::vector<int16_t> heard(4 * PERIOD);
  stream.pull(heard.data(), unsigned(heard.size()));
  EXPECT_EQ(stream.stats().underruns, 1u);
  EXPECT_EQ(heard.back(), 0);
  stream.push(block.data(), RATE / 50);
  stream.finish();
  stream.pull(heard.data(), unsigned(heard.size()));
  EXPECT_TRUE(stream.silent());
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), long(heard.size()));
}

TEST(AudioStream, ACutFadesOutAtOnceAndDropsTheRest) {
  AudioStream stream(RATE, PERIOD);
  std::vector<int16_t> block(RATE / 10, 12000);
  stream.push(block.data(), unsigned(block.size()));
  std::vector<int16_t> heard(PERIOD);
  stream.pull(heard.data(), PERIOD);
  stream.cut();
  stream.pull(heard.data(), PERIOD);
  EXPECT_TRUE(stream.silent());
  EXPECT_EQ(stream.queued(), 0u);
  EXPECT_LE(max_step(heard), 12000 / FADE_SAMPLES + 1);
  EXPECT_EQ(heard.back(), 0);
}

TEST(AudioStream, FadeSamplesRampsBetweenSilenceAndTheSound) {
  std::vector<int16_t> in(4, 1000), out(4, 1000);
  fade_samples(in.data(), in.size(), true);
  fade_samples(out.data(), out.size(), false);
  EXPECT_EQ(in, (std::vector<int16_t>{250, 500, 750, 1000}));
  EXPECT_EQ(out, (std::vector<int16_t>{750, 500, 250, 0}));
}

}  // namespace
}  // namespace pc
