#include "platform/hosts/desktop/window/sdl_events.h"

#include <SDL.h>

#include "platform/hosts/desktop/window/sdl_keys.h"
#include "platform/hosts/input/cp437.h"

namespace pc::desktop {

namespace {

// Returns whether the key press was taken here, so its text input is not a second key.
bool on_key_down(const SDL_KeyboardEvent& k, SdlVideo& video, WindowInput& in) {
  if (is_fullscreen_toggle(k.keysym.sym, k.keysym.mod)) {
    if (!k.repeat) video.toggle_fullscreen();
    return true;
  }
  if (is_screenshot_key(k.keysym.scancode)) {
    if (!k.repeat) in.screenshot = true;
    return true;
  }
  const auto key = bios_key_for(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
  if (key) in.keys.push_back(*key);
  return key.has_value();
}

void on_text(const char* utf8, WindowInput& in) {
  for (const char32_t u : utf8_decode(utf8))
    if (const auto c = cp437_from_unicode(u)) in.keys.push_back({*c, 0});
}

// The window's content is lost or its size changed: the picture must be drawn again.
bool shows_anew(Uint8 event) {
  return event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SHOWN ||
         event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_SIZE_CHANGED;
}

}  // namespace

void WindowEvents::pump(SdlVideo& video, WindowInput& in) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: in.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.quit = true;
        if (shows_anew(e.window.event)) video.invalidate();
        break;
      case SDL_KEYDOWN: key_taken_ = on_key_down(e.key, video, in); break;
      case SDL_TEXTINPUT:
        if (!key_taken_) on_text(e.text.text, in);
        break;
      default: break;
    }
  }
}

}  // namespace pc::desktop
