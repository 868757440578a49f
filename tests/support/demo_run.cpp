#include "tests/support/demo_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "demo/program.h"
#include "platform/dos/console.h"
#include "platform/hardware/keyboard.h"
#include "platform/machine.h"
#include "platform/retrace.h"

namespace fs = std::filesystem;

namespace testing_support {

std::string fixture_dir(const std::vector<std::string>& copy_from_data) {
  std::string templ = (fs::temp_directory_path() / "trilu-XXXXXX").string();
  const std::string dir = mkdtemp(templ.data());
  for (const auto& name : copy_from_data) fs::copy_file(data_dir() + "/" + name, dir + "/" + name);
  return dir;
}

void power_on(pc::HeadlessHost& h) {
  pc::set_host(&h);
  pc::machine_reset();
}

int DemoRun::run() {
  power_on(host);
  long frame = 0;
  pc::on_retrace([this, &frame] {
    ++frame;
    if (on_frame) on_frame(frame);
    if (frame >= frames) {
      pc::console::force_escape();
    } else if (auto it = keys.find(frame); it != keys.end()) {
      for (const auto& k : it->second) pc::keyboard_push(k.ch, k.scan);
    }
  });
  const fs::path old = fs::current_path();
  fs::current_path(dir.empty() ? data_dir() : dir);
  const int code = DEMO_NS::program_main();
  fs::current_path(old);
  return code;
}

}  // namespace testing_support
