// Module-music build: one frame, one frame with its scanout, one scanout, start-up to the
// title page, and the headless run rate the capture tool has.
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

void BM_Scanout(benchmark::State& state) {
  pc::HeadlessHost host;
  testing_support::power_on(host);
  pc::Registers r{};
  r.AX = 0x0013;
  pc::int10(r);
  std::vector<uint32_t> rgb(320 * 400);
  const double copy = frame_bench::copy_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    pc::vga_scanout(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
  const double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                     static_cast<double>(state.iterations());
  frame_bench::report(state, per, copy);
}
BENCHMARK(BM_Scanout)->Unit(benchmark::kMicrosecond);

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
