// The screensaver's command line: XScreenSaver's usual arguments (--root, --window-id ID,
// also with one dash) and the demo's own.
#pragma once
#include <optional>
#include <string>

#include "platform/hosts/desktop/launcher/launch_options.h"

namespace pc::desktop {

struct SaverOptions {
  bool help = false, version = false;
  bool root = false;            // the screensaver's window, else the root window
  unsigned long window_id = 0;  // --window-id: the window to draw in
  std::string build = "trilumod";
  std::string data;     // the data folder; empty: the current or the installed one
  std::string attract;  // the show's file; empty: the data folder's
  bool sound = false;
  RefreshChoice refresh;
};

// The options of argv[1..]; nullopt with error set for a usage error.
std::optional<SaverOptions> parse_saver_options(int argc, const char* const* argv,
                                                std::string& error);

// The text --help prints.
std::string saver_usage_text();

}  // namespace pc::desktop
