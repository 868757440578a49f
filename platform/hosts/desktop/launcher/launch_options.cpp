/*
 * Turns the argument list into one LaunchOptions value, or into a message for the first argument
 * it cannot use. The loop in parse_launch_options splits name from value and sorts names with
 * is_flag and takes_value; a value then goes through set_value, which hands scales and rates to
 * their own parsers. Errors travel back in one string that has to be empty when parsing starts,
 * since set_value reads its own success from it.
 */
#include "platform/hosts/desktop/launcher/launch_options.h"

#include <cstdlib>

#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/realtime/refresh_option.h"

namespace pc::desktop {

namespace {

bool is_flag(const std::string& name) {
  return name == "--help" || name == "-h" || name == "--version" || name == "--window" ||
         name == "--fullscreen";
}

// Each name here except --scale has its own branch in set_value. What is left over there is parsed
// as a scale, so a name added here needs a branch too.
bool takes_value(const std::string& name) {
  return name == "--data" || name == "--record-keys" || name == "--screenshots" ||
         name == "--scale" || name == "--refresh";
}

// strtol leaves end at the first character it did not read, so 3x is refused for its x. A number
// too large for long comes back as LONG_MAX and fails the range test. scale is written on success
// alone.
bool parse_scale(const std::string& v, int& scale) {
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || n < 1 || n > MAX_SCALE) return false;
  scale = static_cast<int>(n);
  return true;
}

bool set_value(LaunchOptions& o, const std::string& name, const std::string& value,
               std::string& error) {
  // An option that ends the command line and one written as --data= both arrive here with an empty
  // value.
  if (value.empty()) error = "option " + name + " needs a value";
  else if (name == "--data") o.data = value;
  else if (name == "--record-keys") o.record_keys = value;
  else if (name == "--screenshots") o.screenshots = value;
  else if (name == "--refresh") {
    if (!parse_refresh(value, o.refresh))
      error = "--refresh takes screen or " + refresh_hz_expected() + ", not " + value;
  } else if (!parse_scale(value, o.scale))
    error = "--scale takes a whole number from 1 to " + std::to_string(MAX_SCALE) + ", not " +
            value;
  return error.empty();
}

}  // namespace

// The saver's parser uses this too. refresh keeps its old value when v is refused.
bool parse_refresh(const std::string& v, RefreshChoice& refresh) {
  if (v == "screen") {
    refresh = {RefreshChoice::screen, {}};
    return true;
  }
  const auto rate = parse_refresh_hz(v);
  if (rate) refresh = {RefreshChoice::fixed, *rate};
  return rate.has_value();
}

std::optional<LaunchOptions> parse_launch_options(int argc, const char* const* argv,
                                                  std::string& error) {
  LaunchOptions o;
  // Stays empty until one of the two is seen, which lets the scale decide. With --scale 3 alone
  // the scale is not 0 and the demo starts in a window; --scale 3 --fullscreen starts full screen
  // and keeps the 3.
  std::optional<bool> fullscreen;  // the last of --window and --fullscreen
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::optional<std::string> value;
    // The value is copied out before the name is cut: --scale=3 gives the value 3 and the name
    // --scale. The first = splits, so a path may hold further ones.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (name == "--attract") {
      // The show's file may be left out: the next argument is it unless it is an option.
      if (!value && i + 1 < argc && argv[i + 1][0] != '-') value = argv[++i];
      // An empty string still fills the optional, which is how the launcher tells --attract
      // without a file from no --attract at all.
      o.attract = value.value_or("");
    } else if (is_flag(name) && !value) {
      if (name == "--help" || name == "-h") o.help = true;
      else if (name == "--version") o.version = true;
      else fullscreen = name == "--fullscreen";
    } else if (takes_value(name)) {
      // Unlike --attract, this takes the next argument even when it starts with a dash.
      if (!value && i + 1 < argc) value = argv[++i];
      if (!set_value(o, name, value.value_or(""), error)) return std::nullopt;
    } else {
      // A flag gets this far only when it came with a value, as in --window=1.
      error = is_flag(name) ? "option " + name + " takes no value" : "unknown option " + name;
      return std::nullopt;
    }
  }
  // A scale asks for a window of that size unless full screen is asked for as well.
  o.fullscreen = fullscreen.value_or(o.scale == 0);
  return o;
}

std::string usage_text(const ProgramInfo& p) {
  const std::string installed = installed_data_folder().string();
  return std::string("Usage: ") + p.name + " [OPTION]...\n" + p.summary +
         "\n"
         "The title page appears in the terminal; a key starts the demo, Esc ends it.\n"
         "\n"
         "  --data DIR          run in DIR, the folder that holds the data files (default:\n"
         "                      the current folder if it holds them, else " +
         (installed.empty() ? std::string("none") : installed) +
         ")\n"
         "  --window            start in a window (Alt+Enter toggles full screen)\n"
         "  --fullscreen        start full screen (the default)\n"
         "  --scale N           the window at N times 320x240, 1 to 16 (starts in it\n"
         "                      unless --fullscreen is given too)\n"
         "  --record-keys FILE  write the keys the demo reads, with their frame numbers, as\n"
         "                      a key script for triluxor-capture --keys\n"
         "  --screenshots DIR   where F12 saves its pictures (default: the current folder)\n"
         "  --attract [FILE]    the attract mode: the demo shows itself, steered by the key\n"
         "                      script in FILE (default: attract.keys in the data folder),\n"
         "                      repeated for ever; a key you type hands the demo to you\n"
         "  --refresh screen    smooth motion: the emulated VGA refreshes at the screen's\n"
         "                      rate, so every frame is shown once (at 60 Hz the demo runs\n"
         "                      at 86 % of its speed; the music keeps its own)\n"
         "  --refresh HZ        the emulated VGA refreshes HZ times a second, 30 to 240\n"
         "                      (default: 70.086, the standard VGA's rate)\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "In the demo: Space the object, F fireworks, C colour rolling, S star motion,\n"
         "1 to 9 and : the objects, +/- size, X/Y/Z rotation; F12 a screenshot (PNG).\n"
         "Exit status: 0 after Esc, 1 without a display, 2, 3, 5, 65 or 100 for a data\n"
         "file that cannot be used, 64 for a usage error, 66 when the show cannot be\n"
         "read, 69 when the display went away, 71 out of memory, 74 when the key script\n"
         "cannot be written.\n";
}

}  // namespace pc::desktop
