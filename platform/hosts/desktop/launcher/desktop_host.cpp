#include "platform/hosts/desktop/launcher/desktop_host.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/dos/console.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/desktop/terminal/signals.h"
#include "platform/hosts/desktop/terminal/terminal.h"
#include "platform/hosts/desktop/terminal/terminal_console.h"
#include "platform/hosts/desktop/window/presenter.h"
#include "platform/hosts/desktop/window/quiet_libs.h"
#include "platform/hosts/desktop/window/screen_follow.h"
#include "platform/hosts/desktop/window/screenshot.h"
#include "platform/hosts/desktop/window/sdl_audio.h"
#include "platform/hosts/desktop/window/x11_loss.h"
#include "platform/hosts/host/host.h"
#include "platform/hosts/realtime/pacing.h"
#include "platform/machine.h"

namespace pc {

namespace {

using namespace desktop;

// The demo ended because its display went away (69: a service is unavailable).
constexpr int EXIT_DISPLAY_LOST = 69;

class DesktopHost final : public Host {
 public:
  explicit DesktopHost(const DesktopRun& run) : run_(run), presenter_(run.window) {
    if (run.sound) audio_.request();
    if (run.saver) signals::set_graphics(true);
    if (run.refresh.kind == RefreshChoice::screen)
      follow_.emplace(presenter_,
                      [this](const std::string& text) { note(run_.program + ": " + text); });
  }

  void console_clear() override {
    if (!run_.saver) console_.clear();
  }
  void console_write(std::string_view cp437) override {
    if (!run_.saver) console_.write(cp437);
  }
  bool console_poll_keys(bool wait) override;
  void console_delay(unsigned ms) override {
    close_window();
    console_.delay(ms);
  }
  void console_save_mode() override {
    if (!run_.saver) terminal::save_and_enter_keys_mode();
  }
  void console_restore_mode() override { terminal::restore(); }

  bool display_available() override {
    no_display_ = !presenter_.available();
    if (no_display_) no_display_why_ = presenter_.fault();
    return !no_display_;
  }
  void display_open() override {
    if (!close_pending_) presenter_.open();
    close_pending_ = false;
    signals::set_graphics(true);
  }
  // Closing the window takes a while (100 ms on a busy machine), in which the sound's queue
  // would run dry before the run's last sound arrives: the window goes once the sound has
  // been handed over at the end of the run, or as soon as the console waits.
  void display_close() override {
    signals::set_graphics(run_.saver);
    close_pending_ = presenter_.is_open();
  }
  void close_window() {
    if (close_pending_) presenter_.close();
    close_pending_ = false;
  }
  void retrace(uint64_t t_dots) override;

  bool audio_available() override { return run_.sound && audio_.open(); }
  unsigned audio_rate() override { return audio_.rate(); }
  void audio_submit(const int16_t* samples, unsigned n) override { audio_.submit(samples, n); }
  double audio_speed() override { return audio_.speed(); }
  void audio_end() override { audio_.finish(); }

  // Vertical retraces so far: the number of the frame being run (0 before the first).
  uint64_t frames() const { return frames_; }
  bool no_display() const { return no_display_; }
  const std::string& no_display_why() const { return no_display_why_; }
  void end_console_line() { console_.fresh_line(); }

 private:
  void show_refresh(int64_t due);
  void save_screenshot();
  void note(const std::string& text);

  const DesktopRun& run_;
  uint64_t frames_ = 0;
  bool no_display_ = false;
  std::string no_display_why_;
  TerminalConsole console_;
  SdlAudio audio_;
  Presenter presenter_;
  Pacer pacer_;
  std::optional<ScreenFollow> follow_;
  bool close_pending_ = false;
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(SCREEN_W * SCAN_LINES);
};

// The attract show gives the title page its key; once it has been handed over, a person
// does. Keys typed in the terminal during the show hand it over.
bool DesktopHost::console_poll_keys(bool wait) {
  if (wait) close_window();
  const bool showing = run_.show && run_.show->showing();
  if (showing && wait) return keyboard_push(13, 0x1C);
  if (run_.saver) return true;
  const bool more = console_.poll_keys(wait);
  if (showing && !keyboard_empty()) run_.show->hand_over();
  return more;
}

void DesktopHost::retrace(uint64_t t_dots) {
  ++frames_;
  const int64_t due = pacer_.due(t_dots, monotonic_now_ns());
  sleep_until_ns(due);
  if (x11_loss::lost()) console::force_escape();
  if (presenter_.is_open() && !close_pending_) show_refresh(due);
  // A signal ends the demo as Esc does, in this frame.
  if (signals::take_quit_request()) console::force_escape();
  if (run_.show) run_.show->give_keys(frames_);
}

void DesktopHost::show_refresh(int64_t due) {
  vga_scanout(frame_.data());
  presenter_.show(frame_.data());
  if (follow_) follow_->retrace(due);
  const WindowInput in = presenter_.take_input();
  // Closing the window ends the demo as Esc does, in this frame.
  if (in.quit) console::force_escape();
  if (run_.saver) return;  // keys in a screensaver's window are its owner's
  if (in.screenshot) save_screenshot();
  if (run_.show && !in.keys.empty()) run_.show->hand_over();
  for (const BiosKey& k : in.keys) keyboard_push(k.ch, k.scan);
}

void DesktopHost::save_screenshot() {
  note(desktop::save_screenshot(run_.screenshots, run_.program, frames_, frame_.data()));
}

// A note goes to the error stream, on a line of its own below the console's text.
void DesktopHost::note(const std::string& text) {
  console_.fresh_line();
  std::fprintf(stderr, "%s\n", text.c_str());
}

// Puts the terminal and the signal handlers back however the program ends.
struct RestoreOnExit {
  ~RestoreOnExit() {
    console::on_key_read(nullptr);
    terminal::restore();
    set_host(nullptr);
    signals::uninstall();
    // A lost display's teardown would wait for ever for the server; a sound device still
    // being opened keeps SDL's audio up under its thread.
    if (x11_loss::lost()) return;
    if (audio_opening_left()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    else SDL_Quit();
  }
};

}  // namespace

void end_after_display_loss(int code) {
  std::fflush(nullptr);
  _exit(code);
}

DesktopEnd run_on_desktop(const DesktopRun& run, const std::function<int()>& program) {
  quiet_libraries();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  signals::install();
  const RestoreOnExit restore;
  DesktopHost h(run);
  set_host(&h);
  machine_reset();
  if (run.refresh.kind == RefreshChoice::fixed) vga_set_refresh(run.refresh.rate);
  // A key script that cannot be written ends the demo at once, as Esc does.
  bool keys_failed = false;
  if (run.keys)
    console::on_key_read([&](uint8_t ch) {
      if (keys_failed || run.keys->key(h.frames(), ch)) return;
      keys_failed = true;
      console::force_escape();
    });
  const int code = program();
  machine_end_run();
  h.close_window();
  h.end_console_line();
  if (x11_loss::lost()) return {code == 0 ? EXIT_DISPLAY_LOST : code, false, {}, true};
  return {code, h.no_display(), h.no_display_why(), false};
}

}  // namespace pc
