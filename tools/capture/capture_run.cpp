#include "tools/capture/capture_run.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "demo/entry_points.h"
#include "platform/dos/console.h"
#include "platform/hardware/sound.h"
#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/host/headless_run.h"
#include "tools/capture/output_check.h"

namespace fs = std::filesystem;

namespace {

int report(int code, const std::string& error) {
  std::fprintf(stderr, "triluxor-capture: %s\n", error.c_str());
  return code;
}

}  // namespace

int run_capture(const CaptureOptions& o, pc::HeadlessHost& host,
                const std::function<void(long frame)>& on_frame) {
  const fs::path data = o.data.empty() ? pc::pick_data_folder("triluxor.fnt") : fs::path(o.data);
  std::error_code ec;
  if (!fs::is_directory(data, ec))
    return report(EXIT_NO_INPUT, "cannot enter the data folder " + data.string());
  if (const std::string clash = output_conflict(o, data); !clash.empty())
    return report(EXIT_USAGE, clash);
  std::string error;
  Recording recording;
  if (!recording.open(o.outputs, error)) return report(EXIT_IO_ERROR, error);

  pc::HeadlessRun run;
  run.program = demo_builds::program_main_of(o.build);
  run.frames = o.frames;
  run.keys = o.keys;
  run.data = data;
  run.refresh = o.outputs.refresh;
  run.on_power_on = [&] {
    if (o.no_sound_card) pc::sound::set_sb_present(false);
    recording.start_sound();
  };
  run.on_frame = [&](long frame) {
    // A file that cannot be written ends the run at once.
    if (!recording.frame(frame)) pc::console::force_escape();
    if (on_frame) on_frame(frame);
  };
  int code = 0;
  try {
    code = pc::run_headless(host, run);
  } catch (const fs::filesystem_error& e) {
    return report(EXIT_NO_INPUT,
                  "cannot enter the data folder " + data.string() + ": " + e.code().message());
  }
  std::fflush(stdout);
  if (!recording.finish(error)) return report(EXIT_IO_ERROR, error);
  return code;
}
