/*
 * Reads the screensaver's arguments into SaverOptions and stops at the first one it cannot use.
 * Names with one dash are first brought to the two-dash form, so the rest of the code compares one
 * spelling. Options with a value go through set_value, the others set a flag in the loop. As in
 * the launcher's parser, an empty error string is the sign of success, and the caller has to pass
 * it in empty.
 */
#include "platform/hosts/desktop/saver/saver_options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/realtime/refresh_option.h"

namespace pc::desktop {

namespace {

// An X window id as XScreenSaver writes it: decimal or 0x hexadecimal.
bool parse_window_id(const std::string& v, unsigned long& id) {
  // strtoul accepts a minus sign and wraps the number round, so -1 would turn into the largest id.
  if (v.empty() || v[0] == '-') return false;
  char* end = nullptr;
  // strtoul reports overflow through errno and leaves it alone on success, so an older error has
  // to be cleared first.
  errno = 0;
  id = std::strtoul(v.c_str(), &end, 0);
  // The whole text has to be a number: 0x1e00007 gives 31457287, while 12z stops at the z. Zero is
  // refused because it stands for no window in SaverOptions.
  return *end == '\0' && errno == 0 && id != 0;
}

// A refused value may already be stored in o by the time error is set. That has no effect, since
// the parser then returns nullopt and drops o.
bool set_value(SaverOptions& o, const std::string& name, const std::string& value,
               std::string& error) {
  if (value.empty()) error = "option " + name + " needs a value";
  else if (name == "--window-id") {
    if (!parse_window_id(value, o.window_id))
      error = "--window-id takes an X window id, not " + value;
  } else if (name == "--build") {
    o.build = value;
    if (value != "trilumod" && value != "triluxor") error = "--build takes trilumod or triluxor";
  } else if (name == "--data") o.data = value;
  else if (name == "--attract") o.attract = value;
  else if (!parse_refresh(value, o.refresh))
    error = "--refresh takes screen or " + refresh_hz_expected() + ", not " + value;
  return error.empty();
}

// set_value treats a name it does not test for as --refresh, so a new name in this list needs its
// own branch there.
bool takes_value(const std::string& name) {
  return name == "--window-id" || name == "--build" || name == "--data" || name == "--attract" ||
         name == "--refresh";
}

}  // namespace

std::optional<SaverOptions> parse_saver_options(int argc, const char* const* argv,
                                                std::string& error) {
  SaverOptions o;
  for (int i = 1; i < argc; ++i) {
    // A copy, since a dash may be added and a value cut off. -root becomes --root; -h has just two
    // characters, keeps its single dash and is matched that way below.
    std::string name = argv[i];
    // XScreenSaver's hacks take their options with one dash as well.
    if (name.size() > 2 && name[0] == '-' && name[1] != '-') name.insert(0, "-");
    std::optional<std::string> value;
    // Splitting comes after the dash is added, so -build=triluxor ends up as --build with the
    // value triluxor.
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (takes_value(name)) {
      // The next argument is consumed here, and the ++i keeps the loop from reading it again as an
      // option. With none left, the empty value makes set_value report that one is needed.
      if (!value && i + 1 < argc) value = argv[++i];
      if (!set_value(o, name, value.value_or(""), error)) return std::nullopt;
    } else if (value) {
      error = "option " + name + " takes no value";
      return std::nullopt;
    } else if (name == "--help" || name == "-h") o.help = true;
    else if (name == "--version") o.version = true;
    else if (name == "--root") o.root = true;
    else if (name == "--sound") o.sound = true;
    else {
      error = "unknown option " + name;
      return std::nullopt;
    }
  }
  return o;
}

std::string saver_usage_text() {
  // Looked up when the help is printed, so the text names the folder found on this machine, or
  // none.
  const std::string installed = installed_data_folder().string();
  return "Usage: triluxor-saver [OPTION]...\n"
         "TRILUXOR, the VGA demo, as a screensaver for XScreenSaver: the attract mode, with\n"
         "no title page, in the window it is given, silent unless asked.\n"
         "\n"
         "  --root              draw in the screensaver's window (XSCREENSAVER_WINDOW) or,\n"
         "                      without one, on the root window\n"
         "  --window-id ID      draw in the X window ID (decimal or 0x hexadecimal)\n"
         "                      (neither: XSCREENSAVER_WINDOW if set, else a window of its own)\n"
         "  --build NAME        trilumod (module music, the default) or triluxor (sample loop)\n"
         "  --sound             play the demo's sound\n"
         "  --refresh screen    the emulated VGA refreshes at the screen's rate\n"
         "  --refresh HZ        the emulated VGA refreshes HZ times a second, 30 to 240\n"
         "  --attract FILE      the show (default: attract.keys in the data folder)\n"
         "  --data DIR          the data folder (default: the current folder if it holds\n"
         "                      the data files, else " +
         (installed.empty() ? std::string("none") : installed) +
         ")\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "Options may also be given with one dash (-root, -window-id ID).\n"
         "\n"
         "SIGTERM ends it with exit status 0. Exit status: 1 without a display, 2, 3, 5, 65\n"
         "or 100 for a data file that cannot be used, 64 for a usage error, 66 when the show\n"
         "cannot be read, 69 when the window went away.\n";
}

}  // namespace pc::desktop
