// triluxor-saver: the attract mode as a screensaver for XScreenSaver, on the desktop host,
// drawn in the window it is given at that window's size, with no title page and no sound
// unless asked; SIGTERM, as XScreenSaver ends its hacks, ends it with exit status 0.
#pragma once

namespace pc::desktop {

// The two builds' program_main, for --build.
struct SaverBuilds {
  int (*trilumod)();
  int (*triluxor)();
};

// Returns the exit code: the program's own, 0 after --help, --version or SIGTERM, 64 for a
// usage error, 66 when the show cannot be read. The saver's main calls it.
int run_saver(int argc, const char* const* argv, const SaverBuilds& builds);

}  // namespace pc::desktop
