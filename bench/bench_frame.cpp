// Module-music build: one frame, one frame with its scanout, one scanout against a plain
// write of its output, start-up to the title page, and the capture tool's headless run rate.
#include <algorithm>

#include "bench/frame_cost.h"

#include "demo/program.h"
#include "platform/dos/bios.h"
#include "platform/dos/runtime.h"
#include "platform/hosts/host/host_headless.h"

namespace {

// Argument 1 adds the scanout of each refresh, as the capture tool and the window need it.
void BM_Frame(benchmark::State& state) {
  const bool scanout = state.range(0) != 0;
  const double copy = frame_bench::copy_seconds();
  double t = 0;
  for (auto _ : state) {
    t = frame_bench::seconds_per_frame(2000, scanout);
    state.SetIterationTime(t);
  }
  frame_bench::report(state, t, copy);
  state.counters["frames_per_s"] = 1.0 / t;
}
BENCHMARK(BM_Frame)
    ->ArgName("scanout")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// The scanout of a live mode-13h screen against its yardstick, a plain write of the same
// 512,000 output bytes into the same buffer (memset, and a loop storing the 128,000 words),
// taken in turns so that all see the same load and the same caches; medians of the turns.
void BM_Scanout(benchmark::State& state) {
  pc::HeadlessHost host;
  testing_support::power_on(host);
  pc::Registers r{};
  r.AX = 0x0013;
  pc::int10(r);
  std::vector<uint32_t> rgb(320 * 400);
  std::vector<double> scanout, write, loop;
  const auto seconds = [](auto&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    const int byte = static_cast<int>(write.size() & 0xFF);
    write.push_back(seconds([&] { std::memset(rgb.data(), byte, rgb.size() * sizeof rgb[0]); }));
    benchmark::DoNotOptimize(rgb.data());
    loop.push_back(seconds([&] { std::fill(rgb.begin(), rgb.end(), uint32_t(loop.size())); }));
    benchmark::DoNotOptimize(rgb.data());
    scanout.push_back(seconds([&] { pc::vga_scanout(rgb.data()); }));
    benchmark::DoNotOptimize(rgb.data());
    state.SetIterationTime(scanout.back());
  }
  const double per = median(scanout);
  frame_bench::report(state, per, frame_bench::copy_seconds());
  state.counters["write_us"] = median(write) * 1e6;
  state.counters["x_512000_write"] = per / median(write);
  state.counters["loop_us"] = median(loop) * 1e6;
  state.counters["x_word_loop"] = per / median(loop);
}
BENCHMARK(BM_Scanout)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A host that ends the program when the title page waits for its key.
class TitleStop : public pc::HeadlessHost {
 public:
  bool console_poll_keys(bool wait) override {
    if (wait) throw pc::ProgramEnd{0};
    return HeadlessHost::console_poll_keys(wait);
  }
};

void BM_StartupToTitlePage(benchmark::State& state) {
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(testing_support::data_dir());
  for (auto _ : state) {
    TitleStop host;
    testing_support::power_on(host);
    benchmark::DoNotOptimize(trilumod::program_main());
  }
  std::filesystem::current_path(old);
}
BENCHMARK(BM_StartupToTitlePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
