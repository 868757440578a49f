// One run of a program in a libretro frontend: the libretro host installed, the emulated PC
// powered on, the program on a stack of its own that runs one refresh per frontend frame.
// What a frame shows is the 320x400 scan-line picture of the refresh, or the 80x25 text
// screen while the program waits at it (the title page's key, a delay) and after its end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/hardware/refresh.h"
#include "platform/hosts/input/bios_key.h"

namespace pc::libretro {

struct SessionSettings {
  int (*program)() = nullptr;      // a program_main
  std::string data_folder;         // where the program reads its files
  Refresh refresh;                 // the VGA's rate
  bool sound_card = true;          // false: the PC without its Sound Blaster
  bool title_key_at_once = false;  // the title page gets Enter at once, as in the capture tool
};

struct FrameOut {
  const uint32_t* pixels;  // 0x00RRGGBB, width * height
  int width, height;
  const int16_t* samples;  // mono at 48,000 Hz: what the emulated PC made in this frame
  size_t sample_count;
};

class Session {
 public:
  explicit Session(const SessionSettings& settings);
  // Ends a program still running as Esc would, and removes the host.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One frame: the keys reach the BIOS keyboard buffer, then the program runs to its next
  // refresh or to its next wait at the text screen.
  FrameOut run_frame(const std::vector<BiosKey>& keys);

  bool ended() const;
  int exit_code() const;
  // The run-time error report the program wrote at its end ("Runtime error ..."), with the
  // file it was about; empty when it ended without one.
  std::string error_report() const;
  // The objects the title page names ("Press 1 to N ..."), 10 until it has named them.
  int objects() const;

  class LibretroHost;

 private:
  std::unique_ptr<LibretroHost> host_;
};

constexpr unsigned SAMPLE_RATE = 48000;

}  // namespace pc::libretro
