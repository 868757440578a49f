// The capture tool's command line.
#pragma once
#include <optional>
#include <string>

#include "platform/hosts/host/headless_run.h"
#include "tools/capture/recording.h"

struct CaptureOptions {
  std::string build = "trilumod";
  std::string data;  // empty: chosen as the programs choose it
  long frames = 0;
  pc::KeyScript keys;
  std::string key_file;                // the file of --keys @FILE, an input no output may be
  std::optional<std::string> attract;  // --attract: the show's file; empty: the data folder's
  RecordingOptions outputs;
  bool no_sound_card = false;  // tests: the PC speaker plays instead
};

// Exit codes besides the program's own.
constexpr int EXIT_USAGE = 64;     // a bad command line
constexpr int EXIT_NO_INPUT = 66;  // the data folder or a key script file cannot be read
constexpr int EXIT_IO_ERROR = 74;  // an output cannot be written

// Parses the command line. --help and --version print and exit 0; a bad command line
// prints why and the usage and exits EXIT_USAGE, an unreadable key file EXIT_NO_INPUT.
CaptureOptions parse_command_line(int argc, char** argv);
