#include "platform/hardware/sound.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/hardware/bandlimit.h"
#include "platform/hardware/clock.h"

namespace pc::sound {

namespace {

constexpr double CUTOFF_HZ = 4000;          // the output filter: nothing above 8 kHz / 2
constexpr double SB_STEP = 200;             // output units per DAC step
constexpr double SPEAKER_HIGH = 20000;      // output units of the driven cone
constexpr int RAMP_STEPS = 64;              // switching a device on or off fades it
constexpr uint64_t RAMP_DOTS = DOT_CLOCK_HZ / 100 / RAMP_STEPS;   // 10 ms in all

// One device's contribution: what it drives, scaled by a gain that fades on switching.
struct Source {
  double raw = 0;
  double gain = 0;
  double target = 0;
  uint64_t next_ramp = 0;
  double heard = 0;
  bool held = false;   // switched off: keeps its last level while it fades
};

// The speaker plays samples as pulse widths; its level is the share of a pulse period it
// stays high. Switching it off holds the last period's share, so the fade starts where the
// sound was instead of at the cone's last position.
struct PulseShare {
  uint64_t last_fall = 0, last_rise = 0;
  double share = 0;
};

bool g_sb_present = false;
Source g_sb, g_speaker;
PulseShare g_pulses;
std::unique_ptr<StepRenderer> g_host_out, g_record;
std::vector<int16_t>* g_record_out = nullptr;
std::vector<double> g_scratch;
std::vector<int16_t> g_host_block;
SampleSink g_sink = nullptr;

void emit(uint64_t t, Source& s) {
  const double heard = s.raw * s.gain;
  if (heard == s.heard) return;
  if (g_host_out) g_host_out->add_step(t, heard - s.heard);
  if (g_record) g_record->add_step(t, heard - s.heard);
  s.heard = heard;
}

// Plays the fade steps of a source that fall before t.
void advance(Source& s, uint64_t t) {
  while (s.gain != s.target && s.next_ramp <= t) {
    const double step = 1.0 / RAMP_STEPS;
    s.gain = s.target > s.gain ? std::min(s.target, s.gain + step) : std::max(s.target, s.gain - step);
    emit(s.next_ramp, s);
    s.next_ramp += RAMP_DOTS;
  }
}

void drive(Source& s, uint64_t t, double raw) {
  advance(s, t);
  if (s.held) return;
  s.raw = raw;
  emit(t, s);
}

void enable(Source& s, uint64_t t, bool on) {
  advance(s, t);
  const double target = on ? 1 : 0;
  if (target == s.target) return;
  s.target = target;
  s.next_ramp = t;
  s.held = !on;
  advance(s, t);
}

int16_t to_pcm(double v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

void finish(StepRenderer& r, uint64_t t, std::vector<int16_t>& out) {
  g_scratch.clear();
  r.finish_to(t, g_scratch);
  for (double v : g_scratch) out.push_back(to_pcm(v));
}

}  // namespace

void sb_dac(uint64_t t_dots, uint8_t level) { drive(g_sb, t_dots, (level - 128) * SB_STEP); }
void sb_speaker(uint64_t t_dots, bool on) { enable(g_sb, t_dots, on); }
bool sb_present() { return g_sb_present; }
void set_sb_present(bool present) { g_sb_present = present; }

void pc_speaker(uint64_t t_dots, bool high) {
  PulseShare& p = g_pulses;
  if (high) {
    p.last_rise = t_dots;
  } else {
    const uint64_t period = t_dots - p.last_fall;
    const uint64_t high_time = p.last_rise > p.last_fall ? t_dots - p.last_rise : 0;
    if (period > 0) p.share = double(high_time) / double(period);
    p.last_fall = t_dots;
  }
  drive(g_speaker, t_dots, high ? SPEAKER_HIGH : 0);
}

void pc_speaker_enable(uint64_t t_dots, bool on) {
  if (!on) {
    advance(g_speaker, t_dots);
    g_speaker.raw = g_pulses.share * SPEAKER_HIGH;
    emit(t_dots, g_speaker);
  }
  enable(g_speaker, t_dots, on);
}

void render_to(uint64_t t_dots) {
  advance(g_sb, t_dots);
  advance(g_speaker, t_dots);
  if (g_record && g_record_out) finish(*g_record, t_dots, *g_record_out);
  if (g_host_out) {
    g_host_block.clear();
    finish(*g_host_out, t_dots, g_host_block);
    if (!g_host_block.empty())
      g_sink(g_host_block.data(), static_cast<unsigned>(g_host_block.size()));
  }
}

void record_into(std::vector<int16_t>* out) {
  g_record_out = out;
  g_record.reset();
  if (!out) return;
  g_record = std::make_unique<StepRenderer>(RECORD_RATE, CUTOFF_HZ, clock_now());
  const double level = g_sb.heard + g_speaker.heard;
  if (level != 0) g_record->add_step(clock_now(), level);
}

void reset(unsigned host_rate, SampleSink out) {
  g_sb = {.gain = 1, .target = 1};   // the card's speaker is on until its DSP is reset
  g_speaker = {};
  g_pulses = {};
  g_record.reset();
  g_record_out = nullptr;
  g_host_out.reset();
  g_sink = out;
  if (host_rate) g_host_out = std::make_unique<StepRenderer>(host_rate, CUTOFF_HZ, clock_now());
}

}  // namespace pc::sound
