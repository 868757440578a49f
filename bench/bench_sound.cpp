// The cost of the music per second of it: the player kit mixing at 8,000 samples a second,
// the emulated card, and the output stage rendering for a 48,000 Hz host and a recording.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/hosts/host/host_headless.h"
#include "platform/libs/modkit.h"
#include "platform/machine.h"

namespace {

void one_second_of_music(benchmark::State& state, bool card) {
  pc::HeadlessHost host;
  host.audio = true;
  pc::set_host(&host);
  pc::machine_reset();
  pc::sound::set_sb_present(card);
  pc::modkit::set_heap_limit(600000);
  std::vector<int16_t> wav;
  pc::sound::record_into(&wav);
  const std::string mod = std::string(TRILU_SOURCE_DIR) + "/data/triluxor.mod";
  const uint16_t port = card ? pc::modkit::IDENTIFYSB() : uint16_t{0x42};
  if (pc::modkit::DOIT(mod, port, 0, 8000) != 0) state.SkipWithError("module did not load");
  for (auto _ : state) {
    for (int frame = 0; frame < 70; ++frame) {
      const uint64_t t = pc::clock_now() + pc::DOTS_PER_FRAME;
      pc::clock_advance_to(t);
      pc::sound::render_to(t);
    }
    wav.clear();
  }
  pc::modkit::ENDIT();
  pc::sound::record_into(nullptr);
}

void BM_MusicSecondOnCard(benchmark::State& s) { one_second_of_music(s, true); }
void BM_MusicSecondOnSpeaker(benchmark::State& s) { one_second_of_music(s, false); }
BENCHMARK(BM_MusicSecondOnCard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicSecondOnSpeaker)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
