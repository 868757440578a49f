// Shows the display from a thread of its own, so that waiting for the screen's refresh
// (vsync) never holds up the emulated PC. The emulated PC stays on its one thread; only the
// finished picture, the window's keys and a few open/close requests cross over. All SDL
// video work (window, renderer, events) happens on the presenter's thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hosts/desktop/window/sdl_events.h"
#include "platform/hosts/desktop/window/sdl_video.h"

namespace pc::desktop {

class Presenter {
 public:
  explicit Presenter(WindowStart start = {});
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  bool available();
  // Why no display can be opened, after available() said so.
  std::string fault();
  // Asks for the window and returns at once: creating it can take a tenth of a second or
  // more, which the emulated PC and its sound must not wait for (a monitor takes a while to
  // show a new mode, too). Pictures handed over before it exists are dropped.
  void open();
  void close();                           // returns once the window is gone
  bool is_open() const { return open_; }  // asked for and not closed
  // Hands over one refresh (400 scan lines of 320 pixels); a newer one replaces a picture
  // not yet shown, so frames are dropped, never delayed.
  void show(const uint32_t* scanout);
  // The window's keys, close request and screenshot request since the last call.
  WindowInput take_input();
  // Following the screen (--refresh screen): while the window is open a picture is presented
  // at every screen refresh, the newest or the last one again, and the instant each present
  // returns is kept: with vsync, one stamp per refresh. The desktop host switches it.
  void follow_screen(bool on);
  std::vector<int64_t> take_vsync_stamps();

 private:
  void on_video_thread(const std::function<void()>& job);
  void loop();
  void wait_for_work(std::unique_lock<std::mutex>& lock);
  void present_turn(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_, job_done_;
  const std::function<void()>* job_ = nullptr;
  bool stopping_ = false;
  bool fresh_ = false;
  bool open_asked_ = false;
  bool follow_screen_ = false;
  std::vector<int64_t> stamps_;
  std::vector<uint32_t> newest_, shown_;
  WindowInput input_;
  bool open_ = false;  // emulation side's view of the window

  // Used on the presenter's thread only.
  SdlVideo video_;
  WindowEvents events_;
  int64_t last_stamp_ = 0;
  std::thread thread_;
};

}  // namespace pc::desktop
