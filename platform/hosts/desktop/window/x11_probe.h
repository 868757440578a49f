// Asks the X server that DISPLAY names for a connection before SDL does: a server that
// accepts and never answers would hold SDL's start for ever, and SDL gives no reason when
// it cannot use a server.
#pragma once
#include <string>

namespace pc::desktop {

// How long the X server may take to answer a connection.
constexpr int X_ANSWER_WAIT_MS = 5000;

struct XServerAnswer {
  // silent: no answer in time, and SDL would wait for ever. The fault is empty when the
  // server answered or DISPLAY is not set (SDL then looks for another display); else it
  // says what went wrong, for the user.
  bool silent = false;
  std::string fault;
};
XServerAnswer ask_x_server();

}  // namespace pc::desktop
