// Asks the X server that DISPLAY names for a connection before SDL does: a server that
// accepts and never answers would hold SDL's start for ever, and SDL gives no reason when
// it cannot use a server.
#pragma once
#include <memory>
#include <string>

namespace pc::desktop {

// How long the X server may take to answer a connection.
constexpr int X_ANSWER_WAIT_MS = 5000;

class XServerProbe {
 public:
  XServerProbe();  // asks, and waits for the answer at most X_ANSWER_WAIT_MS
  // Ends the probe's connection, kept until SDL has its own: a server whose last client
  // leaves starts afresh, and refuses connections meanwhile.
  ~XServerProbe();
  XServerProbe(const XServerProbe&) = delete;
  XServerProbe& operator=(const XServerProbe&) = delete;

  // No answer in time: SDL would wait for ever.
  bool silent() const { return silent_; }
  // Empty when the server answered or DISPLAY is not set (SDL then looks for another
  // display); else what went wrong, for the user.
  const std::string& fault() const { return fault_; }

  struct Answer;  // shared with the thread that asks

 private:
  std::shared_ptr<Answer> answer_;
  bool silent_ = false;
  std::string fault_;
};

}  // namespace pc::desktop
