/*
 * Trades control between a frontend that asks for one frame at a time and a program that runs
 * straight through. run_frame queues the keys and resumes the coroutine; the program then runs
 * until retrace or wait_at_text hands control back, or until it ends. On the way it fills sound_
 * and either picture_ or screen_, and text_ tells run_frame which of the two to return. Once quit
 * sets quitting_, these waits stop handing over and push the program towards its end.
 */
#include "platform/hosts/libretro/session.h"

#include <cmath>
#include <exception>
#include <string_view>

#include "platform/dos/console.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host.h"
#include "platform/hosts/host/text_screen.h"
#include "platform/hosts/libretro/builtin_font.h"
#include "platform/hosts/libretro/program_context.h"
#include "platform/hosts/libretro/text_picture.h"
#include "platform/machine.h"

namespace pc::libretro {

// The exit code of a program that failed in a way of its own (out of memory).
constexpr int EXIT_SOFTWARE = 70;

class Session::LibretroHost final : public Host {
 public:
  explicit LibretroHost(const SessionSettings& s)
      : settings_(s), coroutine_([this] { run_program(); }) {}

  void console_clear() override { screen_.clear(); }
  void console_write(std::string_view cp437) override { screen_.write(cp437); }
  bool console_poll_keys(bool wait) override;
  void console_delay(unsigned ms) override;
  void console_save_mode() override {}
  void console_restore_mode() override {}

  bool display_available() override { return true; }
  void display_open() override {}
  void display_close() override { text_ = true; }
  void retrace(uint64_t t_dots) override;

  bool audio_available() override { return true; }
  unsigned audio_rate() override { return SAMPLE_RATE; }
  void audio_submit(const int16_t* samples, unsigned n) override {
    // A frame can bring several blocks: they add up here until the next run_frame clears them.
    sound_.insert(sound_.end(), samples, samples + n);
  }

  FrameOut run_frame(const std::vector<BiosKey>& keys);
  void quit();
  bool ended() const { return coroutine_.ended(); }
  int exit_code() const { return code_; }
  std::string error_report() const;
  int objects() const;

 private:
  void run_program();
  void wait_at_text();
  void pad_with_silence();

  const SessionSettings settings_;
  TextScreen screen_;
  bool text_ = true;  // the frame shows the text screen
  bool quitting_ = false;
  int code_ = 0;
  std::vector<uint32_t> picture_ = std::vector<uint32_t>(size_t{SCREEN_W} * SCAN_LINES);
  std::vector<uint32_t> text_picture_;
  std::vector<int16_t> sound_;
  double silence_due_ = 0;  // samples of silence owed to text frames, with their fraction
  // Declared last, so that the members run_program uses are constructed before it and destroyed
  // after it.
  ProgramContext coroutine_;
};

void Session::LibretroHost::run_program() {
  try {
    code_ = settings_.program();
  } catch (const std::exception& e) {
    // The exception stops here, inside the coroutine, and its message becomes text that the
    // following frames show.
    screen_.write(std::string("\r\n") + e.what() + "\r\n");
    code_ = EXIT_SOFTWARE;
  }
  machine_end_run();
  text_ = true;
}

// The title page's key: the frontend's keys arrive between frames, so the page waits at the
// text screen frame by frame. Quitting answers with Esc, so that the program runs to its end.
bool Session::LibretroHost::console_poll_keys(bool wait) {
  if (!wait) return !keyboard_empty();
  if (settings_.title_key_at_once && keyboard_empty()) keyboard_push(KEY_ENTER.ch, KEY_ENTER.scan);
  while (keyboard_empty() && !quitting_) wait_at_text();
  // Only quitting leads here with an empty buffer; a key already queued is left to be read first.
  if (keyboard_empty()) keyboard_push(KEY_ESC.ch, KEY_ESC.scan);
  return true;
}

void Session::LibretroHost::console_delay(unsigned ms) {
  // Rounded up to whole frames: at 70 Hz, 15 ms is 1.05 frames and waits for two, 0 ms for none.
  const double frames = std::ceil(ms * settings_.refresh.hz() / 1000.0);
  for (double i = 0; i < frames && !quitting_; ++i) wait_at_text();
}

void Session::LibretroHost::wait_at_text() {
  text_ = true;
  coroutine_.hand_over();
}

// Each refresh is one frame of the frontend; a run being ended runs on to its Esc unseen.
void Session::LibretroHost::retrace(uint64_t) {
  if (quitting_) {
    console::force_escape();
    return;
  }
  text_ = false;
  vga_scanout(picture_.data());
  coroutine_.hand_over();
  // quit can set the flag during the handover, so it is tested again before the program goes on.
  if (quitting_) console::force_escape();
}

FrameOut Session::LibretroHost::run_frame(const std::vector<BiosKey>& keys) {
  sound_.clear();
  // Keys go in before the program resumes, so it can read them within this frame. After its end
  // they are dropped.
  if (!coroutine_.ended()) {
    for (const BiosKey& k : keys) keyboard_push(k.ch, k.scan);
    coroutine_.resume();
  }
  if (sound_.empty()) pad_with_silence();
  // The pointers lead into this host's own buffers, which the next run_frame writes again.
  if (!text_) return {picture_.data(), SCREEN_W, SCAN_LINES, sound_.data(), sound_.size()};
  render_text(screen_, builtin_font(), text_picture_);
  return {text_picture_.data(), TEXT_W, TEXT_H, sound_.data(), sound_.size()};
}

// A frame in which the emulated PC made no sound (the text screen) plays a frame's silence.
void Session::LibretroHost::pad_with_silence() {
  // At 70 Hz a frame is owed 685.71 samples: the first gets 685, and the 0.71 carried over makes
  // the second 686.
  silence_due_ += SAMPLE_RATE / settings_.refresh.hz();
  const double whole = std::floor(silence_due_);
  sound_.assign(static_cast<size_t>(whole), 0);
  silence_due_ -= whole;
}

void Session::LibretroHost::quit() {
  quitting_ = true;
  // Each pass runs the program to its next handover, until it has ended.
  while (coroutine_.resume()) {
  }
}

// Takes the first matching line and adds the file and folder only when the machine names a file.
std::string Session::LibretroHost::error_report() const {
  for (const std::string& line : screen_.lines())
    if (line.starts_with("Runtime error ")) {
      const std::string& file = machine_run_error_file();
      return file.empty() ? line : line + " (" + file + " in " + settings_.data_folder + ")";
    }
  return {};
}

// Reads the one character after the prefix: "Press 1 to 6" gives 6. A line with a 0 there is
// passed over.
int Session::LibretroHost::objects() const {
  constexpr std::string_view PREFIX = "Press 1 to ";
  for (const std::string& line : screen_.lines())
    if (line.starts_with(PREFIX) && line.size() > PREFIX.size()) {
      const int last = line[PREFIX.size()] - '0';
      if (last >= 1 && last <= 10) return last;
    }
  return 10;
}

// The host is installed before the reset, and the settings are applied to the machine after it.
Session::Session(const SessionSettings& settings)
    : host_(std::make_unique<LibretroHost>(settings)) {
  set_host(host_.get());
  machine_reset();
  machine_set_data_folder(settings.data_folder);
  vga_set_refresh(settings.refresh);
  if (!settings.sound_card) machine_remove_sound_card();
}

// The program still calls the host while it runs to its end, so the host is removed only
// afterwards.
Session::~Session() {
  host_->quit();
  set_host(nullptr);
}

FrameOut Session::run_frame(const std::vector<BiosKey>& keys) { return host_->run_frame(keys); }
bool Session::ended() const { return host_->ended(); }
int Session::exit_code() const { return host_->exit_code(); }
std::string Session::error_report() const { return host_->error_report(); }
int Session::objects() const { return host_->objects(); }

}  // namespace pc::libretro
