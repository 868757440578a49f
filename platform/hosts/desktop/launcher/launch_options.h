// The desktop programs' command line, read by the launcher before the emulated PC starts
// (the demo itself takes none).
#pragma once
#include <optional>
#include <string>

#include "platform/hardware/refresh.h"

namespace pc::desktop {

// Who is being launched: the name and version that --help and --version print.
struct ProgramInfo {
  const char* name;     // "trilumod"
  const char* version;  // "1.50"
  const char* summary;  // one line: what this program is
};

// The emulated VGA's refresh rate (--refresh): the standard 70.086 Hz, a fixed rate, or the
// screen's own, measured while the demo runs.
struct RefreshChoice {
  enum Kind { standard, fixed, screen } kind = standard;
  Refresh rate;  // for fixed
};

struct LaunchOptions {
  bool help = false, version = false;
  std::string data;         // the data folder; empty: the current or the installed one
  bool fullscreen = true;   // the start state of the Alt+Enter toggle
  int scale = 0;            // window size in multiples of 320x240; 0: the largest that fits
  std::string record_keys;  // the key script to write; empty: none
  std::string screenshots;  // the folder for F12's pictures; empty: the current folder
  RefreshChoice refresh;
  std::optional<std::string> attract;  // --attract: the show's file; empty: the data folder's
};

constexpr int MAX_SCALE = 16;

// --refresh's value: screen, or a rate in Hz; false for anything else.
bool parse_refresh(const std::string& value, RefreshChoice& refresh);

// The options of argv[1..]; nullopt with error set for a usage error. Values follow their
// option as the next argument or after "=".
std::optional<LaunchOptions> parse_launch_options(int argc, const char* const* argv,
                                                  std::string& error);

// The text --help prints.
std::string usage_text(const ProgramInfo& program);

}  // namespace pc::desktop
