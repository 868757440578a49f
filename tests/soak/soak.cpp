// Runs each program for a long time as the capture tool does, with its dump and its sound
// recording going to /dev/null, on the plain headless host, with pseudo-random keys and the
// sound card present; then checks that it ended cleanly and that its memory did not grow
// between an early frame and the last one.
//   soak [--frames N] [--build trilumod|triluxor] [--data DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/hardware/vga.h"
#include "platform/hosts/host/host_headless.h"
#include "platform/libs/modkit.h"
#include "platform/libs/voicedrv.h"
#include "tests/soak/memory_use.h"
#include "tests/soak/random_keys.h"
#include "tools/capture/capture_run.h"

namespace fs = std::filesystem;

namespace {

// The first memory reading is taken at this frame, so growth is judged only from here on.
constexpr long WARM_UP_FRAMES = 2000;  // caches, tables and output buffers have grown by then
// A billion-step leak is not needed to trip this: with the default 1,000,000 frames, 998,000 lie
// between the two readings, so one byte lost every 60 frames adds about 16,600 bytes, more than
// the 16,384 allowed.
constexpr uint64_t HEAP_SLACK = 16 * 1024;
// Far wider than the heap's margin, because the resident set counts whole pages and an allocator
// may keep freed memory.
constexpr uint64_t RESIDENT_SLACK = 16 * 1024 * 1024;

struct Options {
  long frames = 1000000;
  std::string build = "both";
  std::string data;
};

// The defaults describe a failed run: if the frame hook is never called, the exit code, frame
// count or sample count still fails its check.
struct Outcome {
  int exit_code = -1;
  long frames = 0;
  soak::MemoryUse start{}, end{};
  uint64_t samples = 0;
  std::string console;
  bool display_left_open = false, graphics_left_on = false, sound_left_running = false;
};

// Runs one build to its end and gathers what report() judges. The host is local to each run, so
// nothing it counted carries over to the next build.
Outcome run(const std::string& build, const Options& opt) {
  pc::HeadlessHost host;
  host.audio = true;
  CaptureOptions capture;
  capture.build = build;
  capture.data = opt.data;
  capture.frames = opt.frames;
  capture.outputs.frames = opt.frames;
  capture.outputs.dump = capture.outputs.wav = "/dev/null";
  Outcome out;
  // Fixed seeds repeat the same key stream on each run, so a failure can be replayed.
  soak::RandomKeys keys(build == "trilumod" ? 1 : 2);
  // The end reading is taken inside the last frame, while the program still runs, so memory it
  // frees on its way out cannot hide growth. That frame gets no random keys.
  out.exit_code = run_capture(capture, host, [&](long frame) {
    out.frames = frame;
    if (frame == WARM_UP_FRAMES) out.start = soak::memory_use();
    if (frame < opt.frames) return keys.step();
    out.end = soak::memory_use();
  });
  out.samples = host.audio_samples;
  out.console = host.console;
  out.display_left_open = host.display_is_open;
  // This state lives outside the host object, so it is read here, before the next build runs.
  out.graphics_left_on = pc::vga().graphics;
  out.sound_left_running = pc::modkit::playing() || pc::voicedrv::installed();
  return out;
}

// The slack is added to the old value because to - from would wrap when memory shrank: from
// 100,000 to 90,000 compares 90,000 with 116,384 and reports no growth.
bool grew(uint64_t from, uint64_t to, uint64_t slack) { return to > from + slack; }

bool report(const std::string& build, const Outcome& o, const Options& opt, double seconds) {
  std::printf("%s: %ld frames in %.1f s, exit %d, %llu sound samples\n", build.c_str(), o.frames,
              seconds, o.exit_code, static_cast<unsigned long long>(o.samples));
  std::printf("  heap %llu -> %llu bytes, resident %llu -> %llu KiB\n",
              static_cast<unsigned long long>(o.start.heap_bytes),
              static_cast<unsigned long long>(o.end.heap_bytes),
              static_cast<unsigned long long>(o.start.resident_bytes / 1024),
              static_cast<unsigned long long>(o.end.resident_bytes / 1024));
  bool ok = true;
  // A failure clears ok for good, but the later checks still run, so one report lists each failed
  // condition.
  auto check = [&](bool good, const char* what) {
    if (!good) std::printf("  FAILED: %s\n", what);
    ok = ok && good;
  };
  check(o.exit_code == 0, "ends with exit code 0");
  // The hook stores the frame it was last called with, so a program that ended early shows a
  // smaller number.
  check(o.frames == opt.frames, "runs every frame");
  check(o.console.find("Runtime error") == std::string::npos, "no run-time error");
  check(o.samples > 0, "sound is produced");
  check(!o.display_left_open && !o.graphics_left_on, "the display is closed at the end");
  check(!o.sound_left_running, "the sound is stopped at the end");
  // A shorter run never takes the first reading: after 500 frames start is still 0 and the whole
  // heap would look like growth. At exactly 2,000 both readings fall in one frame and compare
  // nothing.
  if (opt.frames > WARM_UP_FRAMES) {
    check(!grew(o.start.heap_bytes, o.end.heap_bytes, HEAP_SLACK), "the heap does not grow");
    check(!grew(o.start.resident_bytes, o.end.resident_bytes, RESIDENT_SLACK),
          "the resident set does not grow");
  }
  return ok;
}

// Arguments are taken in pairs of name and value.
Options parse(int argc, char** argv) {
  Options opt;
  const char* src = std::getenv("TRILU_SOURCE");
  opt.data = std::string(src ? src : ".") + "/data";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames")) opt.frames = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--build")) opt.build = argv[i + 1];
    else if (!std::strcmp(argv[i], "--data")) opt.data = argv[i + 1];
  }
  // Made absolute now, the path keeps its meaning if the working directory changes later.
  opt.data = fs::absolute(opt.data).string();
  return opt;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  bool ok = true;
  for (const std::string build : {"trilumod", "triluxor"}) {
    if (opt.build != "both" && opt.build != build) continue;
    const auto t0 = std::chrono::steady_clock::now();
    const Outcome o = run(build, opt);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    // report() stands on the left of && so that it still runs and prints after an earlier build
    // has failed.
    ok = report(build, o, opt, took.count()) && ok;
    // Redirected output is usually buffered in full; flushing shows the first build's result
    // before the second long run starts.
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}
