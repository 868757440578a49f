#include "tools/capture/capture_run.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "demo/entry_points.h"
#include "platform/dos/console.h"
#include "platform/hardware/sound.h"
#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/host/headless_run.h"
#include "platform/hosts/input/cp437.h"
#include "platform/machine.h"
#include "tools/capture/output_check.h"

namespace fs = std::filesystem;

namespace {

void say(const std::string& line) { std::fprintf(stderr, "triluxor-capture: %s\n", line.c_str()); }

int report(int code, const std::string& error) {
  say(error);
  return code;
}

// The console's last line of text, without its line end.
std::string last_line(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  const size_t start = text.find_last_of("\r\n");
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

// A program that fails says why in its last line (a run-time error, an object file beyond
// its limits) among the title page's text on standard output; the error stream gets that
// line too, and for a data file that could not be read, where it was looked for.
void report_failed_program(const pc::HeadlessHost& host, const fs::path& data, bool named) {
  const std::string said = last_line(host.console);
  if (!said.empty()) say(pc::cp437_to_utf8(said));
  const std::string& file = pc::machine_run_error_file();
  if (file.empty()) return;
  std::error_code ec;
  const fs::path folder = fs::canonical(data, ec);
  std::fprintf(stderr, "%s\n",
               pc::data_folder_hint("triluxor-capture", file, ec ? data : folder, named).c_str());
}

}  // namespace

int run_capture(const CaptureOptions& o, pc::HeadlessHost& host,
                const std::function<void(long frame)>& on_frame) {
  const fs::path data = o.data.empty() ? pc::pick_data_folder("triluxor.fnt", true)
                                       : fs::path(o.data);
  std::error_code ec;
  if (!fs::is_directory(data, ec))
    return report(EXIT_NO_INPUT, "cannot enter the data folder " + data.string());
  if (const std::string clash = output_conflict(o, data); !clash.empty())
    return report(EXIT_USAGE, clash);
  pc::HeadlessRun run;
  if (o.attract) {
    pc::LoadedShow loaded = pc::load_attract_show(pc::attract_show_file(*o.attract, data));
    if (!loaded.show) return report(loaded.unreadable ? EXIT_NO_INPUT : EXIT_USAGE, loaded.error);
    run.show = std::move(loaded.show);
  }
  std::string error;
  Recording recording;
  if (!recording.open(o.outputs, error)) return report(EXIT_IO_ERROR, error);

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
  if (code != 0) report_failed_program(host, data, !o.data.empty());
  if (!recording.finish(error)) return report(EXIT_IO_ERROR, error);
  return code;
}
