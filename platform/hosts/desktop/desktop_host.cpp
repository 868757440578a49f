#include "platform/hosts/desktop/desktop_host.h"

#include <SDL.h>

#include <vector>

#include "platform/hosts/desktop/pacing.h"
#include "platform/hosts/desktop/sdl_audio.h"
#include "platform/hosts/desktop/presenter.h"
#include "platform/hosts/desktop/signals.h"
#include "platform/hosts/desktop/terminal.h"
#include "platform/hosts/desktop/terminal_console.h"
#include "platform/dos/console.h"
#include "platform/hosts/host.h"
#include "platform/hardware/keyboard.h"
#include "platform/machine.h"
#include "platform/hardware/vga.h"

namespace pc {

namespace {

using namespace desktop;

class DesktopHost final : public Host {
 public:
  DesktopHost() { audio_.open(); }

  void console_clear() override { console_.clear(); }
  void console_write(std::string_view cp437) override { console_.write(cp437); }
  bool console_poll_keys(bool wait) override {
    if (wait) close_window();
    return console_.poll_keys(wait);
  }
  void console_delay(unsigned ms) override {
    close_window();
    console_.delay(ms);
  }
  void console_save_mode() override { terminal::save_and_enter_keys_mode(); }
  void console_restore_mode() override { terminal::restore(); }

  bool display_available() override { return presenter_.available(); }
  void display_open() override {
    if (!close_pending_) presenter_.open();
    close_pending_ = false;
    signals::set_graphics(true);
  }
  // Closing the window takes a while (100 ms on a busy machine), in which the sound's queue
  // would run dry before the run's last sound arrives: the window goes once the sound has
  // been handed over at the end of the run, or as soon as the console waits.
  void display_close() override {
    signals::set_graphics(false);
    close_pending_ = presenter_.is_open();
  }
  void close_window() {
    if (close_pending_) presenter_.close();
    close_pending_ = false;
  }
  void retrace(uint64_t t_dots) override;

  bool audio_available() override { return audio_.is_open(); }
  unsigned audio_rate() override { return audio_.rate(); }
  void audio_submit(const int16_t* samples, unsigned n) override { audio_.submit(samples, n); }
  double audio_speed() override { return audio_.speed(); }
  void audio_end() override { audio_.finish(); }

 private:
  TerminalConsole console_;
  SdlAudio audio_;
  Presenter presenter_;
  Pacer pacer_;
  bool close_pending_ = false;
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(SCREEN_W * SCAN_LINES);
};

void DesktopHost::retrace(uint64_t t_dots) {
  sleep_until_ns(pacer_.due(t_dots, monotonic_now_ns()));
  if (!presenter_.is_open() || close_pending_) return;
  vga_scanout(frame_.data());
  presenter_.show(frame_.data());
  const WindowInput in = presenter_.take_input();
  for (const BiosKey& k : in.keys) keyboard_push(k.ch, k.scan);
  // Closing the window or a signal ends the demo as Esc does, in this frame.
  if (signals::take_quit_request() || in.quit) {
    console::force_escape();
  }
}

// Puts the terminal and the signal handlers back however the program ends.
struct RestoreOnExit {
  ~RestoreOnExit() {
    terminal::restore();
    set_host(nullptr);
    signals::uninstall();
    SDL_Quit();
  }
};

}  // namespace

int run_on_desktop(const std::function<int()>& program) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  signals::install();
  const RestoreOnExit restore;
  DesktopHost h;
  set_host(&h);
  machine_reset();
  const int code = program();
  machine_end_run();
  h.close_window();
  return code;
}

}  // namespace pc
