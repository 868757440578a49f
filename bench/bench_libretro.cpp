// The libretro core's cost per frame: retro_run through the loaded core (the program on its
// own thread, the scanout, the sound handed over), with everything on, against the native
// frame with its scanout and sound measured in the same run.
#include <dlfcn.h>
#include <libretro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/frame_cost.h"

namespace {

std::map<std::string, std::string> g_options;
retro_keyboard_event_t g_keyboard = nullptr;
long g_run = 0;

// Object 3 animated at the largest zoom, fireworks and colour rolling on, as the frame
// benchmarks have them.
const std::map<long, std::string> KEYS = {{2, " "}, {3, "3"}, {4, "++f"}};

bool environment(unsigned cmd, void* data) {
  switch (cmd) {
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
      auto* v = static_cast<retro_variable*>(data);
      const auto it = g_options.find(v->key);
      v->value = it == g_options.end() ? nullptr : it->second.c_str();
      return v->value != nullptr;
    }
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
      g_keyboard = static_cast<retro_keyboard_callback*>(data)->callback;
      return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: return true;
    default: return false;
  }
}

void input_poll() {
  if (const auto it = KEYS.find(g_run); it != KEYS.end() && g_keyboard)
    for (const char c : it->second) g_keyboard(true, unsigned(c), uint32_t(c), 0);
}
int16_t input_state(unsigned, unsigned, unsigned, unsigned) { return 0; }
void video(const void* data, unsigned, unsigned, size_t) { benchmark::DoNotOptimize(data); }
size_t audio(const int16_t*, size_t frames) { return frames; }

template <typename F>
F symbol(void* core, const char* name) {
  void* f = dlsym(core, name);
  if (!f) {
    std::fprintf(stderr, "the core has no %s\n", name);
    std::exit(1);
  }
  return reinterpret_cast<F>(f);
}

// Seconds per retro_run over `frames` runs after a warm-up of 100.
double seconds_per_run(const char* program, long frames) {
  void* core = dlopen(TRILU_LIBRETRO_CORE, RTLD_NOW | RTLD_LOCAL);
  if (!core) {
    std::fprintf(stderr, "cannot load %s: %s\n", TRILU_LIBRETRO_CORE, dlerror());
    std::exit(1);
  }
  g_options = {{"triluxor_program", program}, {"triluxor_title_page", "go on at once"}};
  symbol<void (*)(retro_environment_t)>(core, "retro_set_environment")(environment);
  symbol<void (*)(retro_video_refresh_t)>(core, "retro_set_video_refresh")(video);
  symbol<void (*)(retro_audio_sample_batch_t)>(core, "retro_set_audio_sample_batch")(audio);
  symbol<void (*)(retro_input_poll_t)>(core, "retro_set_input_poll")(input_poll);
  symbol<void (*)(retro_input_state_t)>(core, "retro_set_input_state")(input_state);
  symbol<void (*)()>(core, "retro_init")();
  const std::string font = testing_support::data_dir() + "/triluxor.fnt";
  const retro_game_info game{font.c_str(), nullptr, 0, nullptr};
  symbol<bool (*)(const retro_game_info*)>(core, "retro_load_game")(&game);
  const auto run = symbol<void (*)()>(core, "retro_run");
  std::chrono::steady_clock::time_point start;
  for (g_run = 1; g_run <= frames + 100; ++g_run) {
    if (g_run == 101) start = std::chrono::steady_clock::now();
    run();
  }
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   frames;
  symbol<void (*)()>(core, "retro_unload_game")();
  symbol<void (*)()>(core, "retro_deinit")();
  dlclose(core);
  return t;
}

void BM_RetroRun(benchmark::State& state) {
  const char* program = state.range(0) ? "triluxor" : "trilumod";
  const double copy = frame_bench::copy_seconds();
  double t = 0;
  for (auto _ : state) {
    t = seconds_per_run(program, 2000);
    state.SetIterationTime(t);
  }
  frame_bench::report(state, t, copy);
}
BENCHMARK(BM_RetroRun)
    ->ArgName("triluxor")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

// The native frame as the desktop host makes it: the program, the scanout, the sound.
void BM_NativeFrame(benchmark::State& state) {
  const double copy = frame_bench::copy_seconds();
  double t = 0;
  for (auto _ : state) {
    t = frame_bench::seconds_per_frame(2000, true, true);
    state.SetIterationTime(t);
  }
  frame_bench::report(state, t, copy);
}
BENCHMARK(BM_NativeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
