/*
 * Works out in integers where the 4:3 picture sits, how far the scanout is enlarged beforehand and
 * how large the window starts.
 */
#include "platform/hosts/desktop/window/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace pc::desktop {

Rect letterbox_4_3(int w, int h) {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  int pw = w, ph = h;
  if (int64_t{w} * 3 > int64_t{h} * 4) pw = static_cast<int>(int64_t{h} * 4 / 3);
  else ph = static_cast<int>(int64_t{w} * 3 / 4);
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

Prescale prescale_for(Rect picture, int src_w, int src_h, int max_texture) {
  auto factor = [&](int dst, int src) {
    // Rounds up, so 1440 over 320 gives 5, not 4; the texture limit can lower that, but never
    // below 1.
    const int up = (dst + src - 1) / src;
    return std::clamp(up, 1, std::max(1, max_texture / src));
  };
  return {factor(picture.w, src_w), factor(picture.h, src_h)};
}

Rect window_size_for(int desktop_w, int desktop_h) {
  const int k = std::max(1, std::min(desktop_w * 9 / 10 / 320, desktop_h * 9 / 10 / 240));
  return {0, 0, 320 * k, 240 * k};
}

}  // namespace pc::desktop
