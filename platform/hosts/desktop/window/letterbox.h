// Where the 320x200 picture goes in a window: the largest centred 4:3 rectangle (the VGA's
// 5:6 pixels), reached by an integer prescale of the 320x400 scanout and one smooth scale.
#pragma once

namespace pc::desktop {

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};

// The 4:3 picture area of an output of w x h pixels, centred, bars left and right or above
// and below.
Rect letterbox_4_3(int w, int h);

struct Prescale {
  int kx, ky;
  bool operator==(const Prescale&) const = default;
};

// Integer factors that bring the src_w x src_h scanout to at least the picture's size (so
// the smooth scale only shrinks, and every source pixel keeps an even width), within the
// renderer's largest texture.
Prescale prescale_for(Rect picture, int src_w, int src_h, int max_texture);

// The default window: the largest whole multiple of 320x240 within 90% of the desktop.
Rect window_size_for(int desktop_w, int desktop_h);

}  // namespace pc::desktop
