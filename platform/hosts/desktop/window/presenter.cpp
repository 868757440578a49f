#include "platform/hosts/desktop/window/presenter.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>

#include "platform/hardware/vga.h"
#include "platform/hosts/desktop/window/thread_without_signals.h"
#include "platform/hosts/desktop/window/x11_loss.h"
#include "platform/hosts/realtime/pacing.h"

namespace pc::desktop {

namespace {

constexpr size_t PICTURE_WORDS = size_t{SCREEN_W} * SCAN_LINES;
// Window events are still taken this often when no picture comes (a stalled program).
constexpr auto EVENT_PERIOD = std::chrono::milliseconds(10);
// Following the screen without vsync, presents would come back at once: at most this often.
constexpr int64_t MIN_PRESENT_NS = 1000000;

}  // namespace

Presenter::Presenter(WindowStart start)
    : newest_(PICTURE_WORDS),
      shown_(PICTURE_WORDS),
      video_(start),
      thread_(thread_without_signals([this] { loop(); })) {}

Presenter::~Presenter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool Presenter::available() {
  bool ok = false;
  on_video_thread([&] { ok = video_.available(); });
  return ok;
}

std::string Presenter::fault() {
  std::string why;
  on_video_thread([&] { why = video_.fault(); });
  return why;
}

void Presenter::open() {
  {
    const std::lock_guard lock(mutex_);
    open_asked_ = true;
  }
  open_ = true;
  wake_.notify_one();
}

void Presenter::close() {
  on_video_thread([&] {
    video_.close();
    open_ = false;
  });
}

void Presenter::show(const uint32_t* scanout) {
  {
    const std::lock_guard lock(mutex_);
    std::copy(scanout, scanout + PICTURE_WORDS, newest_.begin());
    fresh_ = true;
  }
  wake_.notify_one();
}

void Presenter::follow_screen(bool on) {
  {
    const std::lock_guard lock(mutex_);
    follow_screen_ = on;
  }
  wake_.notify_one();
}

std::vector<int64_t> Presenter::take_vsync_stamps() {
  const std::lock_guard lock(mutex_);
  std::vector<int64_t> taken;
  taken.swap(stamps_);
  return taken;
}

WindowInput Presenter::take_input() {
  const std::lock_guard lock(mutex_);
  WindowInput in = std::move(input_);
  input_ = {};
  return in;
}

// Runs job on the presenter's thread and returns when it is done.
void Presenter::on_video_thread(const std::function<void()>& job) {
  std::unique_lock lock(mutex_);
  job_ = &job;
  wake_.notify_one();
  job_done_.wait(lock, [&] { return job_ == nullptr; });
}

void Presenter::wait_for_work(std::unique_lock<std::mutex>& lock) {
  const auto work = [&] { return stopping_ || job_ || fresh_ || open_asked_; };
  if (follow_screen_ && video_.is_open()) return;  // the present waits for the refresh
  if (video_.is_open()) wake_.wait_for(lock, EVENT_PERIOD, work);
  else wake_.wait(lock, work);
}

// Shows the newest picture, at most one per screen refresh when the renderer waits for
// vsync (following the screen: one at every refresh), and gathers the window's events.
void Presenter::loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wait_for_work(lock);
    if (open_asked_) {  // before any job, so that a close asked later finds the window
      open_asked_ = false;
      lock.unlock();
      video_.open();
      lock.lock();
      continue;
    }
    if (job_) {
      lock.unlock();
      (*job_)();
      lock.lock();
      job_ = nullptr;
      job_done_.notify_all();
      continue;
    }
    if (stopping_) break;
    if (!video_.is_open()) {
      fresh_ = false;
      continue;
    }
    present_turn(lock);
  }
  lock.unlock();
  video_.close();
  // A lost display's teardown would wait for ever for the server.
  if (SDL_WasInit(SDL_INIT_VIDEO) && !x11_loss::lost()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// One turn of the loop with the window open: the events, the picture if there is one to
// show, and the stamp of the present's return when following the screen.
void Presenter::present_turn(std::unique_lock<std::mutex>& lock) {
  const bool follow = follow_screen_;
  const bool draw = fresh_ || follow;
  const bool changed = fresh_ && newest_ != shown_;
  if (fresh_) shown_.swap(newest_);
  fresh_ = false;
  lock.unlock();
  WindowInput in;
  events_.pump(video_, in);
  int64_t stamp = 0;
  if (draw) {
    video_.present(shown_.data(), changed, follow);
    stamp = monotonic_now_ns();
    if (follow && stamp - last_stamp_ < MIN_PRESENT_NS)
      sleep_until_ns(last_stamp_ + MIN_PRESENT_NS);
  }
  lock.lock();
  if (follow && follow_screen_) {  // not when switched off meanwhile
    stamps_.push_back(stamp);
    last_stamp_ = stamp;
  }
  input_.keys.insert(input_.keys.end(), in.keys.begin(), in.keys.end());
  input_.quit = input_.quit || in.quit || x11_loss::lost();
  input_.screenshot = input_.screenshot || in.screenshot;
}

}  // namespace pc::desktop
