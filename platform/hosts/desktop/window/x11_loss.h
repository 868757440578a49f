// Losing the X display: the X server ends, or another program destroys the window. Xlib's
// own handlers would end the whole process from the presenter's thread (exit 1) while the
// emulated PC still runs; here the loss is only noted, and the demo ends as when its
// window is closed. Called on the presenter's thread by SdlVideo.
#pragma once

namespace pc::desktop::x11_loss {

// Before SDL opens the display: X errors and a broken connection are noted, not fatal.
void catch_errors();
// With the display open: after a broken connection Xlib returns to its caller instead of
// ending the process. Does nothing when SDL does not show its windows through X.
void survive_broken_connection();
// While one lives, X errors are not a loss: SDL tries its renderers in turn, and one whose
// driver fails to load (for want of memory, say) answers with errors before the next is
// tried. It ends by taking the server's answer to what was asked meanwhile.
class RendererProbe {
 public:
  RendererProbe();
  ~RendererProbe();
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
};
// The display was lost since the program started (any thread).
bool lost();
// Asks the X server for an answer first, so that a server that ended while nothing was
// drawn counts as lost before SDL builds a window on it (presenter's thread).
bool lost_now();

}  // namespace pc::desktop::x11_loss
