// The window's picture scaled on the CPU (the software renderers' path): one frame's scale at
// the sizes of the README's table and at one whose columns are mixed, against a plain write of
// the same output bytes into the same buffer, taken in turns; medians of the turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/hosts/desktop/window/cpu_scaler.h"

namespace {

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

template <typename F>
double seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CpuScale(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint32_t> scanout(320 * 400);
  for (size_t i = 0; i < scanout.size(); ++i) scanout[i] = static_cast<uint32_t>(i * 2654435761u);
  pc::desktop::CpuScaler scaler;
  scaler.resize(w, h);
  std::vector<uint32_t> out(size_t(w) * h);
  std::vector<double> scale, write;
  for (auto _ : state) {
    const int byte = static_cast<int>(write.size() & 0xFF);
    write.push_back(seconds([&] { std::memset(out.data(), byte, out.size() * sizeof out[0]); }));
    benchmark::DoNotOptimize(out.data());
    scale.push_back(seconds([&] { scaler.scale(scanout.data(), out.data(), w); }));
    benchmark::DoNotOptimize(out.data());
    state.SetIterationTime(scale.back());
  }
  state.counters["write_us"] = median(write) * 1e6;
  state.counters["x_write"] = median(scale) / median(write);
  state.counters["pct_core_at_70Hz"] = median(scale) * 70.086 * 100;
}
BENCHMARK(BM_CpuScale)
    ->ArgNames({"w", "h"})
    ->Args({1280, 1024})
    ->Args({960, 720})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
