// The desktop sound output under load: the module-music demo runs 4,200 frames (a minute) on
// the real-time clock with its sound going to the sound device SDL picks (run it under a
// sound server: bench/sound_under_load.sh starts one), while a number of busy processes (the
// argument) compete for the processors. Reported: the fades per minute (the queue ran dry or
// overflowed: without fades, each would be a click), the range of the queue after each
// refresh and its final target (ms), and the range of the speed the queue asked for.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hosts/desktop/window/sdl_audio.h"
#include "platform/hosts/realtime/pacing.h"
#include "tests/support/demo_run.h"

namespace {

using namespace pc;
using namespace pc::desktop;

constexpr long FRAMES = 4200;

// Processes that spin until they are killed.
struct BusyProcesses {
  std::vector<pid_t> pids;
  explicit BusyProcesses(long n) {
    for (long i = 0; i < n; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
      }
      if (pid > 0) pids.push_back(pid);
    }
  }
  ~BusyProcesses() {
    for (pid_t pid : pids) kill(pid, SIGKILL);
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  }
};

void BM_SoundOutputUnderLoad(benchmark::State& state) {
  SdlAudio audio;
  if (!audio.open()) {
    state.SkipWithError("no sound device");
    return;
  }
  pc::StreamStats stats;
  double seconds = 0;
  for (auto _ : state) {
    const BusyProcesses busy(state.range(0));
    Pacer pacer;
    testing_support::DemoRun run;
    run.host.audio = true;
    run.host.keep_audio = true;  // handed to the device each frame
    run.frames = FRAMES;
    int64_t first = 0;
    run.on_frame = [&](long frame) {
      sleep_until_ns(pacer.due(pc::clock_now(), monotonic_now_ns()));
      if (frame == 1) first = monotonic_now_ns();
      audio.submit(run.host.audio_out.data(), static_cast<unsigned>(run.host.audio_out.size()));
      run.host.audio_out.clear();
      run.host.speed = audio.speed();
      if (frame == FRAMES) stats = audio.stats();  // before the queue runs out at the end
    };
    run.run();
    seconds = static_cast<double>(monotonic_now_ns() - first) / 1e9;
    state.SetIterationTime(seconds);
  }
  const double ms_per_sample = 1000.0 / audio.rate();
  state.counters["fades_per_min"] = (stats.underruns + stats.skips) * 60 / seconds;
  state.counters["queue_min_ms"] = stats.min_fill * ms_per_sample;
  state.counters["queue_max_ms"] = stats.max_fill * ms_per_sample;
  state.counters["target_ms"] = stats.target * ms_per_sample;
  state.counters["speed_min"] = stats.min_speed;
  state.counters["speed_max"] = stats.max_speed;
}
BENCHMARK(BM_SoundOutputUnderLoad)
    ->Arg(0)
    ->Arg(4)
    ->ArgName("busy")
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
