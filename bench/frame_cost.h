// Shared by the frame benchmarks of both builds: the demo with everything on, timed per
// frame between retraces on the headless host, against the frame period and a plain copy
// of the frame buffer measured in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/hardware/vga.h"
#include "tests/support/demo_run.h"

namespace frame_bench {

constexpr double FRAME_PERIOD_S = 800.0 * 449.0 / 25175000.0;  // 14.27 ms

inline double copy_seconds() {
  static std::vector<uint8_t> src(64000, 7), dst(64000);
  const auto t0 = std::chrono::steady_clock::now();
  constexpr int n = 2000;
  for (int i = 0; i < n; ++i) {
    src[i % 64000] = static_cast<uint8_t>(i);
    std::memcpy(dst.data(), src.data(), 64000);
    benchmark::DoNotOptimize(dst.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

inline void report(benchmark::State& state, double per_unit, double copy) {
  state.counters["x_frame_period"] = per_unit / FRAME_PERIOD_S;
  state.counters["x_64000_copy"] = per_unit / copy;
}

// Runs `frames` frames with object 3 animated at the largest zoom, fireworks and colour
// rolling on; times the frames after a warm-up, optionally with a scanout per frame and
// with the sound card present (the sound then plays through the output stage).
inline double seconds_per_frame(long frames, bool scanout, bool sound_card = false) {
  testing_support::DemoRun run;
  run.host.audio = sound_card;
  run.frames = frames + 100;
  run.keys[2] = {{' '}};
  run.keys[3] = {{'3'}};
  run.keys[4] = {{'+'}, {'+'}, {'f'}};
  std::vector<uint32_t> rgb(320 * 400);
  std::chrono::steady_clock::time_point start;
  run.on_frame = [&](long f) {
    if (f == 100) start = std::chrono::steady_clock::now();
    if (scanout) pc::vga_scanout(rgb.data());
  };
  run.run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace frame_bench
