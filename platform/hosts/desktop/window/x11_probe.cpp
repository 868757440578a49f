#include "platform/hosts/desktop/window/x11_probe.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/hosts/desktop/window/quiet_libs.h"
#include "platform/hosts/desktop/window/thread_without_signals.h"

namespace pc::desktop {

struct XServerProbe::Answer {
  std::mutex mutex;
  std::condition_variable came;
  bool done = false;
  bool abandoned = false;  // nobody waits for the answer any more
  Display* display = nullptr;
};

namespace {

// On a thread of its own, which a server that never answers keeps for good: it shares
// nothing with the program but the answer.
void connect(const std::shared_ptr<XServerProbe::Answer>& a) {
  Display* d = XOpenDisplay(nullptr);
  const std::lock_guard lock(a->mutex);
  if (a->abandoned) {
    if (d) XCloseDisplay(d);
    return;
  }
  a->display = d;
  a->done = true;
  a->came.notify_all();
}

// Xlib's own complaint (a refused cookie) goes to the error stream only when the libraries'
// messages are asked for: the fault says it. Nothing else writes there meanwhile.
class QuietErrors {
 public:
  QuietErrors() : saved_(library_messages_wanted() ? -1 : dup(STDERR_FILENO)) {
    const int null = saved_ >= 0 ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    if (null < 0) return;
    dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietErrors() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_;
};

}  // namespace

XServerProbe::XServerProbe() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;
  const std::string named = std::string("DISPLAY=") + display;
  answer_ = std::make_shared<Answer>();
  const QuietErrors quiet;
  thread_without_signals([a = answer_] { connect(a); }).detach();
  std::unique_lock lock(answer_->mutex);
  answer_->came.wait_for(lock, std::chrono::milliseconds(X_ANSWER_WAIT_MS),
                         [&] { return answer_->done; });
  if (!answer_->done) {
    silent_ = true;
    fault_ = "the X server at " + named + " did not answer within " +
             std::to_string(X_ANSWER_WAIT_MS / 1000) + " s: is it running, and is DISPLAY right?";
  } else if (!answer_->display) {
    fault_ = "the X server at " + named +
             " cannot be reached or refuses the connection: is DISPLAY right, and is "
             "XAUTHORITY (default ~/.Xauthority) the server's cookie file?";
  }
}

XServerProbe::~XServerProbe() {
  if (!answer_) return;
  const std::lock_guard lock(answer_->mutex);
  if (!answer_->done) answer_->abandoned = true;
  else if (answer_->display) XCloseDisplay(answer_->display);
}

}  // namespace pc::desktop
