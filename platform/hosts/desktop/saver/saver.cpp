/*
 * Runs the demo as a screensaver: it settles which window to draw in, loads the attract show,
 * enters the data folder and hands a DesktopRun to the desktop host. Each step before the run can
 * end the program with a message and an exit code. The order matters, because relative paths from
 * the command line count from the folder the user started in, and that changes with chdir.
 */
#include "platform/hosts/desktop/saver/saver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/hosts/desktop/launcher/desktop_host.h"
#include "platform/hosts/desktop/saver/saver_options.h"
#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/files/std_fds.h"
#include "platform/hosts/input/attract_show.h"
#include "platform/machine.h"

namespace pc::desktop {

namespace {

namespace fs = std::filesystem;

constexpr const char* NAME = "triluxor-saver";
constexpr int EXIT_USAGE = 64, EXIT_NO_INPUT = 66, EXIT_CANT_WRITE = 74;
// Without a window to draw in, the saver's own window: 640x480.
constexpr int OWN_WINDOW_SCALE = 2;

// Returns the code it is given, so a caller can report and return in one statement.
int said(int code, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", NAME, what.c_str());
  return code;
}

int print(const std::string& text) {
  // stdout is buffered, so a full disk may show up only when the text is flushed; both results are
  // tested.
  if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) return 0;
  return said(EXIT_CANT_WRITE,
              std::string("cannot write the standard output: ") + std::strerror(errno));
}

// The root window of the default screen, 0 without a display (which the run then reports).
unsigned long root_window() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;
  const unsigned long root = RootWindow(d, DefaultScreen(d));
  // The window id belongs to the X server and outlives this connection.
  XCloseDisplay(d);
  return root;
}

// The window to draw in, as XScreenSaver's hacks choose it: --window-id, else the window
// in XSCREENSAVER_WINDOW, else with --root the root window; 0: a window of its own.
bool target_window(const SaverOptions& o, unsigned long& window, std::string& error) {
  window = o.window_id;
  if (window) return true;
  if (const char* env = std::getenv("XSCREENSAVER_WINDOW"); env && *env) {
    char* end = nullptr;
    // Base 0 reads decimal and 0x hexadecimal alike. Trailing characters or a zero make the
    // variable an error, even when --root is given, instead of falling through to another window.
    window = std::strtoul(env, &end, 0);
    if (*end == '\0' && window != 0) return true;
    error = std::string("XSCREENSAVER_WINDOW is no X window id: ") + env;
    return false;
  }
  if (o.root) window = root_window();
  return true;
}

int run(const SaverOptions& o, const SaverBuilds& builds) {
  std::string error;
  unsigned long window = 0;
  if (!target_window(o, window, error)) return said(EXIT_USAGE, error);
  const fs::path data = o.data.empty() ? pick_data_folder("triluxor.fnt") : fs::path(o.data);
  // Loaded before chdir, so that a relative --attract or --data still means the user's folder.
  LoadedShow show = load_attract_show(o.attract.empty() ? data / ATTRACT_FILE
                                                        : fs::path(o.attract));
  if (!show.show) return said(show.unreadable ? EXIT_NO_INPUT : EXIT_USAGE, show.error);
  if (chdir(data.c_str()) != 0)
    return said(EXIT_USAGE,
                "cannot enter the data folder " + data.string() + ": " + std::strerror(errno));
  std::error_code ec;
  // The pictures' folder is asked for after chdir and is therefore the data folder.
  DesktopRun run{
      NAME, {window != 0, OWN_WINDOW_SCALE, window}, fs::current_path(ec), nullptr, o.refresh};
  // run borrows the show, so the local show has to live until run_on_desktop returns.
  run.show = &*show.show;
  run.sound = o.sound;
  run.saver = true;
  // SDL would otherwise keep the screen from being saved while it runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  const DesktopEnd end = run_on_desktop(run,
                                        o.build == "triluxor" ? builds.triluxor : builds.trilumod);
  if (!machine_run_error_file().empty())
    said(end.code, "cannot read " + machine_run_error_file() + " in " + data.string());
  if (end.no_display) said(end.code, "no display could be opened");
  // Comes after the messages, because this call does not return.
  if (end.display_lost) end_after_display_loss(end.code);
  return end.code;
}

}  // namespace

int run_saver(int argc, const char* const* argv, const SaverBuilds& builds) {
  open_closed_std_fds();
  std::string error;
  const auto options = parse_saver_options(argc, argv, error);
  if (!options)
    return said(EXIT_USAGE, error + "\nTry 'triluxor-saver --help' for more information.");
  if (options->help) return print(saver_usage_text());
  if (options->version) return print(std::string(NAME) + " 1.0\n");
  return run(*options, builds);
}

}  // namespace pc::desktop
