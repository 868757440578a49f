#include "platform/hardware/sound.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/hardware/bandlimit.h"
#include "platform/hardware/clock.h"

namespace pc::sound {

namespace {

constexpr double CUTOFF_SHARE = 0.5;     // the output filter: nothing above half the source's rate
constexpr double SOURCE_HZ = 8000;       // a source's rate until its writes show it
constexpr double MIN_SOURCE_HZ = 2000;   // slower writes are single changes, not a stream
constexpr double SB_STEP = 200;          // output units per DAC step
constexpr double SPEAKER_SWING = 10000;  // the cone moves this far either way from rest
constexpr int RAMP_STEPS = 64;           // switching a device on or off fades it
constexpr uint64_t RAMP_DOTS = DOT_CLOCK_HZ / 100 / RAMP_STEPS;  // 10 ms in all

// One device's contribution: what it drives, scaled by a gain that fades on switching.
struct Source {
  double raw = 0;
  double gain = 0;
  double target = 0;
  uint64_t next_ramp = 0;
  double heard = 0;
  bool held = false;  // switched off: keeps its last level while it fades
  double driven = 0;  // the level driven meanwhile, heard once it is on again
  double rate_hz = SOURCE_HZ;
  uint64_t last_write = 0;
};

// The speaker plays samples as pulse widths; its level is the share of a pulse period it
// stays high. Switching it off holds the last period's share, so the fade starts where the
// sound was instead of at the cone's last position.
struct PulseShare {
  uint64_t last_fall = 0, last_rise = 0;
  double share = 0.5;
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
  const double cutoff = CUTOFF_SHARE * s.rate_hz;
  if (g_host_out) g_host_out->add_step(t, heard - s.heard, cutoff);
  if (g_record) g_record->add_step(t, heard - s.heard, cutoff);
  s.heard = heard;
}

// Plays the fade steps of a source that fall before t.
void advance(Source& s, uint64_t t) {
  while (s.gain != s.target && s.next_ramp <= t) {
    const double step = 1.0 / RAMP_STEPS;
    s.gain = s.target > s.gain ? std::min(s.target, s.gain + step)
                               : std::max(s.target, s.gain - step);
    emit(s.next_ramp, s);
    s.next_ramp += RAMP_DOTS;
  }
}

// The filter follows the rate at which a source is written: a steady stream of writes (a DAC
// fed by a timer, pulses of one width modulation) sets it; single changes leave it.
void note_period(Source& s, uint64_t period_dots) {
  if (period_dots == 0 || double(period_dots) > DOT_CLOCK_HZ / MIN_SOURCE_HZ) return;
  s.rate_hz = double(DOT_CLOCK_HZ) / double(period_dots);
}

void drive(Source& s, uint64_t t, double raw) {
  advance(s, t);
  s.driven = raw;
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
  if (on) {
    s.raw = s.driven;
    emit(t, s);
  }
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

void sb_dac(uint64_t t_dots, uint8_t level) {
  note_period(g_sb, t_dots - g_sb.last_write);
  g_sb.last_write = t_dots;
  drive(g_sb, t_dots, (level - 128) * SB_STEP);
}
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
    note_period(g_speaker, period);
    p.last_fall = t_dots;
  }
  // Centred on the cone's rest: a steady pulse train of half width is silence, not an offset.
  drive(g_speaker, t_dots, high ? SPEAKER_SWING : -SPEAKER_SWING);
}

void pc_speaker_enable(uint64_t t_dots, bool on) {
  if (!on) {
    advance(g_speaker, t_dots);
    g_speaker.raw = (2 * g_pulses.share - 1) * SPEAKER_SWING;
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
    if (!g_host_block.empty()) {
      const unsigned n = static_cast<unsigned>(g_host_block.size());
      g_host_out->set_speed(t_dots, g_sink(g_host_block.data(), n));
    }
  }
}

uint64_t fade_out(uint64_t t_dots) {
  pc_speaker_enable(t_dots, false);
  enable(g_sb, t_dots, false);
  return t_dots + FADE_OUT_DOTS;
}

void record_into(std::vector<int16_t>* out) {
  g_record_out = out;
  g_record.reset();
  if (!out) return;
  g_record = std::make_unique<StepRenderer>(RECORD_RATE, clock_now());
  const double level = g_sb.heard + g_speaker.heard;
  if (level != 0) g_record->add_step(clock_now(), level, CUTOFF_SHARE * SOURCE_HZ);
}

void reset(unsigned host_rate, SampleSink out) {
  // Every device's history starts at power-on, which tests may place years on.
  const uint64_t now = clock_now();
  g_sb = {.gain = 1, .target = 1, .next_ramp = now, .last_write = now};  // on until a DSP reset
  g_speaker = {.next_ramp = now, .last_write = now};
  g_pulses = {.last_fall = now, .last_rise = now};
  g_record.reset();
  g_record_out = nullptr;
  g_host_out.reset();
  g_sink = out;
  if (host_rate) g_host_out = std::make_unique<StepRenderer>(host_rate, clock_now());
}

}  // namespace pc::sound
