// --refresh screen on the desktop: the presenter's vsync stamps go to the phase lock, and at
// each retrace the lock's length for the next frame goes to the emulated VGA. Without a
// usable vsync it says so once and the VGA keeps the standard rate.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/hosts/desktop/window/presenter.h"
#include "platform/hosts/realtime/refresh_lock.h"

namespace pc::desktop {

class ScreenFollow {
 public:
  // note: says a line on the error stream, below the console's text.
  ScreenFollow(Presenter& presenter, std::function<void(const std::string&)> note);
  // The desktop host, at each retrace once it has handed the picture over at handover_ns.
  void retrace(int64_t handover_ns);

 private:
  void give_up();

  Presenter& presenter_;
  std::function<void(const std::string&)> note_;
  RefreshLock lock_;
  bool following_ = true;
};

}  // namespace pc::desktop
