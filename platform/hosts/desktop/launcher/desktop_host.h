// The desktop host: the terminal as the text console, an SDL2 window for the 320x200
// display, SDL2 keys and audio, real-time pacing at the VGA refresh rate.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/hosts/desktop/launcher/launch_options.h"
#include "platform/hosts/desktop/window/sdl_video.h"
#include "platform/hosts/input/attract_show.h"
#include "platform/hosts/input/key_recorder.h"

namespace pc {

// What the launcher asks of a desktop run.
struct DesktopRun {
  std::string program;  // its name, for the notes on the terminal
  desktop::WindowStart window;
  std::filesystem::path screenshots;  // where F12 saves its pictures
  KeyRecorder* keys = nullptr;        // takes every character the demo reads, if set
  desktop::RefreshChoice refresh;     // the emulated VGA's refresh rate
  AttractShow* show = nullptr;        // the attract mode's show, if set
  bool sound = true;                  // the sound card and its output
  // A screensaver: no terminal (the title page is not shown, no key of a person is taken)
  // and SIGTERM ends the demo as Esc does at any time.
  bool saver = false;
};

struct DesktopEnd {
  int code;         // the program's exit code
  bool no_display;  // the VGA test found no display to open
  std::string no_display_why;
  bool display_lost;  // the display went away during the run (code 69)
};

// Installs the desktop host, powers on the emulated PC, runs the program and returns its
// exit code with the terminal restored, the console's last line ended. The launcher calls it.
DesktopEnd run_on_desktop(const DesktopRun& run, const std::function<int()>& program);

// Ends the process after a run whose display was lost, past the libraries' exit handlers,
// which would wait for ever for the server. The launcher calls it last.
[[noreturn]] void end_after_display_loss(int code);

}  // namespace pc
