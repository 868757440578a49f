// The window's events of one refresh: keys for the BIOS buffer, Alt+Enter for the window
// itself, F12 for a screenshot, and a request to end when the window is closed.
#pragma once
#include <vector>

#include "platform/hosts/desktop/window/sdl_video.h"
#include "platform/hosts/input/bios_key.h"

namespace pc::desktop {

struct WindowInput {
  std::vector<BiosKey> keys;
  bool quit = false;
  bool screenshot = false;
};

class WindowEvents {
 public:
  void pump(SdlVideo& video, WindowInput& in);

 private:
  bool key_taken_ = false;  // the last key press gave its key itself: drop its text
};

}  // namespace pc::desktop
