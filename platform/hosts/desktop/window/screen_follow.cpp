/*
 * Once per retrace, drains the presenter's vsync stamps into the phase lock and turns the lock's
 * answer into the length of the emulated VGA's next frame. The lock works in nanoseconds and the
 * VGA in dots of its clock, so lengths are converted both ways. Once the lock finds the stamps
 * unusable, following ends for good.
 */
#include "platform/hosts/desktop/window/screen_follow.h"

#include <cmath>

#include "platform/hardware/vga.h"

namespace pc::desktop {

namespace {

double dots_as_ns(double dots) { return dots * 1e9 / double(DOT_CLOCK_HZ); }
uint64_t ns_as_dots(double ns) { return uint64_t(std::llround(ns * double(DOT_CLOCK_HZ) / 1e9)); }

}  // namespace

ScreenFollow::ScreenFollow(Presenter& presenter, std::function<void(const std::string&)> note)
    : presenter_(presenter), note_(std::move(note)) {
  presenter_.follow_screen(true);
}

void ScreenFollow::retrace(int64_t handover_ns) {
  if (!following_) return;
  for (const int64_t stamp : presenter_.take_vsync_stamps()) lock_.vsync(stamp);
  if (lock_.state() == RefreshLock::State::unusable) return give_up();
  const Refresh now = vga_refresh();
  const double frame_ns = dots_as_ns(double(now.num) / double(now.den));
  vga_set_next_refresh(Refresh::of_dots(ns_as_dots(lock_.next_frame_ns(handover_ns, frame_ns)), 1));
}

// Presenting at every refresh without vsync would only spin: the presenter goes back to
// showing each new picture once.
void ScreenFollow::give_up() {
  // Never set again, so later retraces return at once and the note is given once.
  following_ = false;
  presenter_.follow_screen(false);
  vga_set_next_refresh(Refresh{});
  note_("the screen gives no usable vsync; --refresh screen runs at the standard 70.086 Hz");
}

}  // namespace pc::desktop
