// The desktop host's real-time clock: the module-music demo runs 3,000 frames (about 43 s)
// with everything on, each retrace waiting on the host's absolute schedule and handing its
// scanout to the presenter (no window). Reported: the drift of the last retrace from the
// ideal 70.086 Hz schedule, in frames, and the jitter of the retrace events, the deviation
// of each interval from the frame period (p50, p99, max, in ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/desktop/window/presenter.h"
#include "platform/hosts/realtime/pacing.h"
#include "tests/support/demo_run.h"

namespace {

using namespace pc;
using namespace pc::desktop;

constexpr long FRAMES = 3000;
constexpr double FRAME_NS = 1e9 * static_cast<double>(pc::DOTS_PER_FRAME) /
                            static_cast<double>(pc::DOT_CLOCK_HZ);

// The wall-clock instants of the retraces of one paced run.
std::vector<int64_t> paced_retraces() {
  Pacer pacer;
  Presenter presenter;
  std::vector<uint32_t> picture(static_cast<size_t>(pc::SCREEN_W) * pc::SCAN_LINES);
  std::vector<int64_t> wakes;
  wakes.reserve(FRAMES);
  testing_support::DemoRun run;
  run.frames = FRAMES;
  run.keys[2] = {{' '}};
  run.keys[3] = {{'3'}};
  run.keys[4] = {{'+'}, {'+'}, {'f'}};
  run.on_frame = [&](long) {
    sleep_until_ns(pacer.due(pc::clock_now(), monotonic_now_ns()));
    wakes.push_back(monotonic_now_ns());
    pc::vga_scanout(picture.data());
    presenter.show(picture.data());
  };
  run.run();
  return wakes;
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_PacingDriftAndJitter(benchmark::State& state) {
  std::vector<int64_t> wakes;
  for (auto _ : state) {
    wakes = paced_retraces();
    state.SetIterationTime(static_cast<double>(wakes.back() - wakes.front()) / 1e9);
  }
  std::vector<double> jitter_ms;
  for (size_t i = 1; i < wakes.size(); ++i)
    jitter_ms.push_back(std::abs(static_cast<double>(wakes[i] - wakes[i - 1]) - FRAME_NS) / 1e6);
  const double intervals = static_cast<double>(wakes.size() - 1);
  state.counters["frames"] = static_cast<double>(wakes.size());
  state.counters["drift_frames"] = static_cast<double>(wakes.back() - wakes.front()) / FRAME_NS -
                                   intervals;
  state.counters["jitter_p50_ms"] = quantile(jitter_ms, 0.50);
  state.counters["jitter_p99_ms"] = quantile(jitter_ms, 0.99);
  state.counters["jitter_max_ms"] = quantile(jitter_ms, 1.0);
}
BENCHMARK(BM_PacingDriftAndJitter)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
