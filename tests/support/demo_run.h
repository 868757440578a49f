// Runs the demo of the build under test on the headless host through the runner the capture
// tool uses: scripted keys before a frame's keyboard step, Esc in the last frame, a hook per
// retrace.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/host/headless_run.h"
#include "tests/support/testdata.h"

namespace testing_support {

using Key = pc::BiosKey;

struct DemoRun {
  pc::HeadlessHost host;
  long frames = 1;                           // frame N reads Esc
  pc::KeyScript keys;                        // keys given before frame F's keyboard step
  std::optional<pc::AttractShow> show;       // the attract mode's keys until the first of keys
  std::function<void(long frame)> on_frame;  // at frame F's retrace (after the wait); a
                                             // fatal failure in it ends the run there
  std::string dir;                           // data directory (default: data/)
  uint64_t power_on_dots = 0;                // emulated time at power-on
  std::function<void()> on_power_on;         // after the reset, before the program starts

  int run();  // whole main sequence; returns the exit code
};

// A temporary directory with copies of the named data files (for fault fixtures).
std::string fixture_dir(const std::vector<std::string>& copy_from_data = {});

// Powers on the emulated PC with the given host (for tests below program level).
using pc::power_on;

}  // namespace testing_support
