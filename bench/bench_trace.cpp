// The trace's cost: a frame with everything on, with TRILUXOR_TRACE unset and set (its
// lines sent to /dev/null), and a read of a port no device answers, both ways.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/frame_cost.h"
#include "platform/hardware/ports.h"
#include "platform/hosts/host/host_headless.h"

namespace {

// The error stream sent to /dev/null while a traced benchmark runs.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStderr() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

void set_trace(bool on) {
  if (on) setenv("TRILUXOR_TRACE", "1", 1);
  else unsetenv("TRILUXOR_TRACE");
}

void BM_FrameTraced(benchmark::State& state) {
  const bool on = state.range(0) != 0;
  set_trace(on);
  QuietStderr quiet;
  const double copy = frame_bench::copy_seconds();
  double t = 0;
  for (auto _ : state) {
    t = frame_bench::seconds_per_frame(2000, false);
    state.SetIterationTime(t);
  }
  set_trace(false);
  frame_bench::report(state, t, copy);
}
BENCHMARK(BM_FrameTraced)
    ->ArgName("trace")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

void BM_UnansweredPortRead(benchmark::State& state) {
  set_trace(state.range(0) != 0);
  QuietStderr quiet;
  pc::HeadlessHost host;
  testing_support::power_on(host);
  for (auto _ : state) benchmark::DoNotOptimize(pc::inb(0x2F8));
  set_trace(false);
}
BENCHMARK(BM_UnansweredPortRead)->ArgName("trace")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
