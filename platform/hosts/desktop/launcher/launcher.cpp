#include "platform/hosts/desktop/launcher/launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/hosts/desktop/launcher/desktop_host.h"
#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/files/same_file.h"
#include "platform/hosts/files/std_fds.h"
#include "platform/machine.h"

namespace pc::desktop {

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_USAGE = 64, EXIT_CANT_WRITE = 74;
// The font is the first file read: where it is, the others are.
constexpr const char* PROBE_FILE = "triluxor.fnt";

int usage_error(const ProgramInfo& p, const std::string& why) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", p.name, why.c_str(),
               p.name);
  return EXIT_USAGE;
}

// Said after the run-time error report, which names only the error and its code address.
void hint_data_folder(const ProgramInfo& p, const std::string& file, bool folder_named) {
  std::error_code ec;
  const std::string here = fs::current_path(ec).string();
  if (folder_named)
    std::fprintf(stderr,
                 "%s: cannot read %s in %s, the folder named with --data: name the "
                 "folder that holds the data files\n",
                 p.name, file.c_str(), here.c_str());
  else
    std::fprintf(stderr,
                 "%s: cannot read %s in %s: cd to the folder that holds the data "
                 "files, or name it with --data DIR\n",
                 p.name, file.c_str(), here.c_str());
}

int cannot_write(const ProgramInfo& p, const std::string& what, const std::string& why) {
  std::fprintf(stderr, "%s: cannot write %s: %s\n", p.name, what.c_str(), why.c_str());
  return EXIT_CANT_WRITE;
}

// --help and --version: their text, written completely or named as a failure.
int print(const ProgramInfo& p, const std::string& text) {
  if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) return 0;
  return cannot_write(p, "the standard output", std::strerror(errno));
}

void hint_no_display(const ProgramInfo& p) {
  std::fprintf(stderr,
               "%s: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?); "
               "triluxor-capture runs the demo without one\n",
               p.name);
}

}  // namespace

int launch(int argc, const char* const* argv, const ProgramInfo& p,
           const std::function<int()>& program_main) {
  open_closed_std_fds();
  std::string error;
  const auto options = parse_launch_options(argc, argv, error);
  if (!options) return usage_error(p, error);
  if (options->help) return print(p, usage_text(p));
  if (options->version) return print(p, std::string(p.name) + " " + p.version + "\n");
  // Files named on the command line are where the user is, not in the data folder.
  std::error_code ec;
  const fs::path shots = options->screenshots.empty() ? fs::current_path(ec)
                                                      : fs::absolute(options->screenshots, ec);
  if (!fs::is_directory(shots, ec)) return usage_error(p, "no folder " + shots.string());
  const fs::path data = options->data.empty() ? pick_data_folder(PROBE_FILE)
                                              : fs::path(options->data);
  KeyRecorder keys;
  const bool recording = !options->record_keys.empty();
  if (recording) {
    if (const auto input = input_at(options->record_keys, data_folder_inputs(data)))
      return usage_error(p, same_file_error("--record-keys", options->record_keys, *input));
    if (!keys.open(fs::absolute(options->record_keys, ec).string()))
      return cannot_write(p, options->record_keys, keys.error());
  }
  if (chdir(data.c_str()) != 0)
    return usage_error(
        p, "cannot enter the data folder " + data.string() + ": " + std::strerror(errno));

  const DesktopRun run{p.name,
                       {options->fullscreen, options->scale},
                       shots,
                       recording ? &keys : nullptr,
                       options->refresh};
  const DesktopEnd end = run_on_desktop(run, program_main);
  if (!machine_run_error_file().empty())
    hint_data_folder(p, machine_run_error_file(), !options->data.empty());
  if (end.no_display) hint_no_display(p);
  const int code = keys.close() ? end.code : cannot_write(p, options->record_keys, keys.error());
  if (end.display_lost) end_after_display_loss(code);
  return code;
}

}  // namespace pc::desktop
