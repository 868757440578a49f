#include "tests/support/demo_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "demo/program.h"
#include "platform/dos/runtime.h"

namespace fs = std::filesystem;

namespace testing_support {

std::string fixture_dir(const std::vector<std::string>& copy_from_data) {
  std::string templ = (fs::temp_directory_path() / "trilu-XXXXXX").string();
  const std::string dir = mkdtemp(templ.data());
  for (const auto& name : copy_from_data) fs::copy_file(data_dir() + "/" + name, dir + "/" + name);
  return dir;
}

int DemoRun::run() {
  pc::HeadlessRun run;
  run.program = DEMO_NS::program_main;
  run.frames = frames;
  run.keys = keys;
  run.show = show;
  run.data = dir.empty() ? data_dir() : dir;
  // A fatal failure in the per-frame check ends the program there, as a halt would: one
  // failed assertion is reported once, not again at every later frame.
  run.on_frame = [this](long frame) {
    if (!on_frame) return;
    on_frame(frame);
    if (::testing::Test::HasFatalFailure()) pc::halt(0);
  };
  run.power_on_dots = power_on_dots;
  run.on_power_on = on_power_on;
  return pc::run_headless(host, run);
}

}  // namespace testing_support
