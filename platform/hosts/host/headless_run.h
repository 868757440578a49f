// One scripted run of a program on the headless host, for the capture tool, the tests, the
// soak and the benchmarks: the host installed and the PC powered on, the program run in its
// data folder, scripted keys given before a frame's keyboard step (or the attract show's),
// Esc in the last frame.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/hardware/refresh.h"
#include "platform/hosts/host/host_headless.h"
#include "platform/hosts/input/attract_show.h"
#include "platform/hosts/input/key_script.h"

namespace pc {

struct HeadlessRun {
  int (*program)() = nullptr;                // a program_main of demo/entry_points.h
  long frames = 1;                           // frame N's keyboard step reads Esc
  KeyScript keys;                            // a person's keys: the first ends the show
  std::optional<AttractShow> show;           // the attract mode's keys, in every frame until then
  std::filesystem::path data;                // the folder the program runs in (empty: here)
  Refresh refresh;                           // the VGA's rate from frame 0 on
  uint64_t power_on_dots = 0;                // emulated time at power-on (tests: years on)
  std::function<void()> on_power_on;         // after the reset, before the program starts
  std::function<void(long frame)> on_frame;  // at each retrace (after the wait), before keys
};

// Installs the host and resets every device (also for tests below program level), with
// emulated time starting at start_dots.
void power_on(HeadlessHost& host, uint64_t start_dots = 0);

// Runs the program to its end and returns its exit code; the current folder is restored.
// Throws std::filesystem::filesystem_error when the data folder cannot be entered.
int run_headless(HeadlessHost& host, const HeadlessRun& run);

}  // namespace pc
