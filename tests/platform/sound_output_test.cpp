// The output stage between the emulated devices and the host: the filter follows the rate
// its source is written at, the speaker has no offset, the host's stream can be sped up or
// slowed down without a seam, and the end of a run fades to silence.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/hardware/bandlimit.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/libs/modkit.h"
#include "platform/machine.h"
#include "tests/platform/sound_fixture.h"
#include "tests/support/powered_pc.h"

namespace {

using namespace sound_fixture;
constexpr double DOTS = double(pc::DOT_CLOCK_HZ);

// Amplitude of the component at f Hz in v[from, to) (a single-bin Fourier transform).
double amplitude(const std::vector<int16_t>& v, size_t from, size_t to, double f) {
  double re = 0, im = 0;
  for (size_t i = from; i < to; ++i) {
    const double w = 2 * M_PI * f * double(i) / pc::sound::RECORD_RATE;
    re += v[i] * std::cos(w);
    im += v[i] * std::sin(w);
  }
  return 2 * std::hypot(re, im) / double(to - from);
}

class SoundOutput : public testing_support::PoweredPc {
 protected:
  SoundOutput() : PoweredPc(true) { host.keep_audio = true; }
  void SetUp() override {
    PoweredPc::SetUp();
    pc::sound::record_into(&wav);
  }
  void TearDown() override { pc::sound::record_into(nullptr); }
  // A sine of f Hz and the given amplitude written to the card's DAC at `rate` per second.
  void dac_tone(double rate, double f, double seconds, double amp = 100) {
    const uint64_t start = pc::clock_now();
    for (long k = 0; k < long(seconds * rate); ++k) {
      const uint64_t t = start + uint64_t(double(k) * DOTS / rate);
      pc::clock_advance_to(t);
      pc::sound::sb_dac(
          t, uint8_t(128 + std::lround(amp * std::sin(2 * M_PI * f * double(k) / rate))));
    }
    play(0.05);
  }
  std::vector<int16_t> wav;
};

// What a DAC written at `rate` can carry passes (less the sample-and-hold's own loss,
// sin(x)/x at x = pi f / rate); its first image, at rate - f, is stopped.
TEST_F(SoundOutput, TheFilterFollowsTheRateTheDacIsWrittenAt) {
  const struct {
    double rate, f;
  } cases[] = {{8000, 3000}, {11025, 5000}, {22050, 9000}, {8000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    wav.clear();
    pc::sound::record_into(&wav);
    dac_tone(c.rate, c.f, 0.5);
    const double x = M_PI * c.f / c.rate, held = 100 * 200 * std::sin(x) / x;
    const size_t from = at_seconds(0.1), to = at_seconds(0.4);
    EXPECT_NEAR(amplitude(wav, from, to, c.f), held, held * 0.12);
    EXPECT_LT(amplitude(wav, from, to, c.rate - c.f), held / 100) << "image not stopped";
  }
}

double mean(const std::vector<int16_t>& v, size_t from, size_t to) {
  return std::accumulate(v.begin() + long(from), v.begin() + long(to), 0.0) / double(to - from);
}

// The module on the speaker: its pulses of half width, silence, sit at the output's zero,
// so neither the note nor the quiet after it nor switching the speaker carries an offset
// that an amplifier's coupling would turn into a thump.
TEST_F(SoundOutput, TheSpeakerRestsAtSilenceSoSwitchingItIsNoThump) {
  pc::modkit::set_heap_limit(600000);
  pc::sound::set_sb_present(false);
  ASSERT_EQ(pc::modkit::DOIT(temp_file("tone.mod", tone_module()), 0x42, 0, 8000), 0);
  play(1.9);  // the note sounds from 0 to 0.96 s
  pc::modkit::ENDIT();
  play(0.1);
  EXPECT_GT(rms(wav, at_seconds(0.2), at_seconds(0.8)), 1000) << "the note plays";
  EXPECT_LT(std::abs(mean(wav, at_seconds(0.2), at_seconds(0.8))), 330) << "1 % of full scale";
  EXPECT_LT(std::abs(mean(wav, at_seconds(1.2), at_seconds(1.8))), 330);
  EXPECT_LT(max_step(wav, 0, at_seconds(0.02)), 2000) << "a thump at the start";
  EXPECT_LT(rms(wav, wav.size() - 480, wav.size()), 20);
}

// The host's stream at another speed: more or fewer samples for the same emulated time, and a
// steady level passes every change of speed untouched.
TEST(StepRenderer, SpeedScalesTheSamplesPerEmulatedSecondWithoutASeam) {
  size_t at_one = 0;
  for (double speed : {1.0, 1.005, 0.995}) {
    SCOPED_TRACE(speed);
    pc::sound::StepRenderer r(48000, 0);
    std::vector<double> out;
    r.add_step(1000, 10000, 4000);
    uint64_t t = 0;
    for (int frame = 0; frame < 100; ++frame) {
      t += pc::DOTS_PER_FRAME;
      r.finish_to(t, out);
      r.set_speed(t, frame % 2 ? speed : 1.0);  // changes at every frame
    }
    // Frames 2, 4, ..., 98 at the speed: 49 frames' samples are scaled.
    if (speed == 1.0) at_one = out.size();
    const double scaled = 48000 * 49 * double(pc::DOTS_PER_FRAME) / DOTS * (speed - 1);
    EXPECT_NEAR(double(out.size()) - double(at_one), scaled, 1.5);
    for (size_t i = 200; i < out.size(); ++i) ASSERT_NEAR(out[i], 10000, 1e-6) << i;
  }
}

// Whatever the program leaves playing, the end of a run fades it out: the host's last
// samples are silence and the way there is no larger a step than the music's own.
TEST_F(SoundOutput, TheEndOfARunFadesToSilence) {
  const std::string tone = temp_file("tone.mod", tone_module());
  for (bool card : {true, false}) {
    SCOPED_TRACE(card ? "card" : "speaker");
    pc::machine_reset();
    pc::modkit::set_heap_limit(600000);
    host.audio_out.clear();
    pc::sound::set_sb_present(card);
    ASSERT_EQ(pc::modkit::DOIT(tone, card ? pc::modkit::IDENTIFYSB() : uint16_t{0x42}, 0, 8000), 0);
    play(0.5);  // the note sounds from 0 to 0.96 s
    const size_t before = host.audio_out.size();
    const int steady = max_step(host.audio_out, before - 4800, before);
    ASSERT_GT(steady, 20);
    pc::machine_end_run();
    pc::modkit::ENDIT();
    const auto& out = host.audio_out;
    ASSERT_GT(out.size(), before + 480);
    // The speaker's pulses leave a small ripple where they stop (as they do at ENDIT).
    EXPECT_LE(max_step(out, before - 1, out.size()), card ? steady * 3 / 2 : steady * 3);
    EXPECT_LT(rms(out, out.size() - 48, out.size()), 2) << "silent at the end";
  }
}

}  // namespace
