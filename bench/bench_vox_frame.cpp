// Sample-loop build: one frame with everything on, and the cost of the sample loop's sound
// per second (the same run with and without the sound card).
#include "bench/frame_cost.h"

namespace {

constexpr long FRAMES = 2000;

void BM_VoxFrame(benchmark::State& state) {
  const double copy = frame_bench::copy_seconds();
  double t = 0;
  for (auto _ : state) {
    t = frame_bench::seconds_per_frame(FRAMES, false, true);
    state.SetIterationTime(t);
  }
  frame_bench::report(state, t, copy);
}
BENCHMARK(BM_VoxFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

void BM_VoxSoundSecond(benchmark::State& state) {
  double per_second = 0;
  for (auto _ : state) {
    const double with = frame_bench::seconds_per_frame(FRAMES, false, true);
    const double without = frame_bench::seconds_per_frame(FRAMES, false, false);
    per_second = std::max(0.0, with - without) / frame_bench::FRAME_PERIOD_S;
    state.SetIterationTime(per_second);
  }
  state.counters["core_share"] = per_second;
}
BENCHMARK(BM_VoxSoundSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
