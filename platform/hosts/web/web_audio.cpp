#include "platform/hosts/web/web_audio.h"

#include <emscripten.h>

#include <array>
#include <memory>

#include "platform/hosts/realtime/audio_stream.h"

namespace pc::web {

namespace {

struct Output {
  explicit Output(unsigned r) : rate(r), stream(r, AUDIO_PERIOD) {}
  unsigned rate;
  AudioStream stream;
  std::array<int16_t, AUDIO_BLOCK> block{};
  bool finishing = false;
  unsigned played_out = 0;  // samples pulled since the run ended
};

std::unique_ptr<Output> g_output;

}  // namespace

void audio_open(unsigned rate) {
  if (rate == 0) g_output.reset();
  else g_output = std::make_unique<Output>(rate);
}

void audio_push(const int16_t* samples, unsigned n) {
  if (g_output && n != 0) g_output->stream.push(samples, n);
}

double audio_speed() { return g_output ? g_output->stream.speed() : 1.0; }

void audio_finish() {
  if (!g_output) return;
  g_output->stream.finish();
  g_output->finishing = true;
}

}  // namespace pc::web

using pc::web::g_output;

// The page, when the worklet wants more: the next AUDIO_BLOCK samples, or null when there is
// nothing to play (no sound yet, a queue run dry, the end played out): the page then lets
// the sound device rest. At the end the pulls go on until the stream is silent.
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* trilu_audio_pull() {
  if (!g_output || g_output->stream.silent()) return nullptr;
  auto& o = *g_output;
  if (!o.finishing && o.stream.queued() == 0) return nullptr;
  if (o.finishing) {
    if (o.played_out >= o.rate * pc::web::AUDIO_PLAY_OUT_MS / 1000) o.stream.cut();
    o.played_out += pc::web::AUDIO_BLOCK;
  }
  o.stream.pull(o.block.data(), pc::web::AUDIO_BLOCK);
  return o.block.data();
}

// Tests and figures: underruns, skips, the lowest and highest speed, the target (samples),
// and 1 once the end has played out.
extern "C" EMSCRIPTEN_KEEPALIVE const double* trilu_audio_figures() {
  static std::array<double, 6> figures;
  if (!g_output) return nullptr;
  const pc::AudioStream& stream = g_output->stream;
  const pc::StreamStats s = stream.stats();
  figures = {s.underruns * 1.0, s.skips * 1.0,  s.min_speed,
             s.max_speed,       s.target * 1.0, stream.silent() ? 1.0 : 0.0};
  return figures.data();
}
