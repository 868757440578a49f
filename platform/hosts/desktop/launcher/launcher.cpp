#include "platform/hosts/desktop/launcher/launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/hosts/desktop/launcher/desktop_host.h"
#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/files/same_file.h"
#include "platform/hosts/files/std_fds.h"
#include "platform/hosts/input/attract_show.h"
#include "platform/machine.h"

namespace pc::desktop {

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_USAGE = 64, EXIT_NO_INPUT = 66, EXIT_OUT_OF_MEMORY = 71, EXIT_CANT_WRITE = 74;
// The font is the first file read: where it is, the others are.
constexpr const char* PROBE_FILE = "triluxor.fnt";

int usage_error(const ProgramInfo& p, const std::string& why) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", p.name, why.c_str(),
               p.name);
  return EXIT_USAGE;
}

int cannot_write(const ProgramInfo& p, const std::string& what, const std::string& why) {
  std::fprintf(stderr, "%s: cannot write %s: %s\n", p.name, what.c_str(), why.c_str());
  return EXIT_CANT_WRITE;
}

int out_of_memory(const ProgramInfo& p, const std::string& what) {
  std::fprintf(stderr,
               "%s: out of memory: %s; close other programs, or allow it more memory "
               "(ulimit -v)\n",
               p.name, what.c_str());
  return EXIT_OUT_OF_MEMORY;
}

// --help and --version: their text, written completely or named as a failure.
int print(const ProgramInfo& p, const std::string& text) {
  if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) return 0;
  return cannot_write(p, "the standard output", std::strerror(errno));
}

void hint_no_display(const ProgramInfo& p, const std::string& why) {
  std::fprintf(stderr,
               "%s: no display could be opened: %s; triluxor-capture runs the demo without "
               "one\n",
               p.name, why.c_str());
}

// The --attract show: the file named, or the data folder's. 0, or the exit code of a show
// that cannot be used, named on the error stream.
int load_show(const ProgramInfo& p, const LaunchOptions& o, const fs::path& data,
              LoadedShow& show) {
  if (!o.attract) return 0;
  show = load_attract_show(attract_show_file(*o.attract, data));
  if (show.show) return 0;
  std::fprintf(stderr, "%s: %s\n", p.name, show.error.c_str());
  return show.unreadable ? EXIT_NO_INPUT : EXIT_USAGE;
}

// --record-keys: refused when it is one of the run's inputs, else opened before the title
// page. 0, or the exit code.
int open_recording(const ProgramInfo& p, const LaunchOptions& o, const fs::path& data,
                   KeyRecorder& keys) {
  if (o.record_keys.empty()) return 0;
  std::vector<RunInput> inputs = data_folder_inputs(data);
  if (o.attract) inputs.push_back({"the show", attract_show_file(*o.attract, data)});
  if (const auto input = input_at(o.record_keys, inputs))
    return usage_error(p, same_file_error("--record-keys", o.record_keys, *input));
  std::error_code ec;
  if (keys.open(fs::absolute(o.record_keys, ec).string())) return 0;
  return cannot_write(p, o.record_keys, keys.error());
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
  // Asked by the name as given: the absolute name of a deep folder can be too long to use.
  const fs::path asked = options->screenshots.empty() ? "." : options->screenshots;
  if (!fs::is_directory(asked, ec))
    return usage_error(p, ec && ec != std::errc::no_such_file_or_directory
                              ? "cannot use the folder " + shots.string() + ": " + ec.message()
                              : "no folder " + shots.string());
  const fs::path data = options->data.empty() ? pick_data_folder(PROBE_FILE)
                                              : fs::path(options->data);
  LoadedShow show;
  if (const int code = load_show(p, *options, data, show)) return code;
  KeyRecorder keys;
  const bool recording = !options->record_keys.empty();
  if (const int code = open_recording(p, *options, data, keys)) return code;
  if (chdir(data.c_str()) != 0)
    return usage_error(
        p, "cannot enter the data folder " + data.string() + ": " + std::strerror(errno));
  DesktopRun run{p.name,
                 {options->fullscreen, options->scale},
                 shots,
                 recording ? &keys : nullptr,
                 options->refresh};
  if (show.show) run.show = &*show.show;
  DesktopEnd end{};
  try {
    end = run_on_desktop(run, program_main);
  } catch (const std::bad_alloc&) {
    return out_of_memory(p, "a request for memory was refused");
  } catch (const std::system_error& e) {  // a thread that could not be started
    return out_of_memory(p, std::string("cannot start a thread: ") + e.what());
  }
  if (!machine_run_error_file().empty()) {
    const std::string hint = data_folder_hint(p.name, machine_run_error_file(),
                                              fs::current_path(ec), !options->data.empty());
    std::fprintf(stderr, "%s\n", hint.c_str());
  }
  if (end.no_display) hint_no_display(p, end.no_display_why);
  const int code = keys.close() ? end.code : cannot_write(p, options->record_keys, keys.error());
  if (end.display_lost) end_after_display_loss(code);
  return code;
}

}  // namespace pc::desktop
