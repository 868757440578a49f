/*
 * Translates SDL key presses into BIOS keys and tests for two shortcuts. bios_key_for tries the
 * fixed keys first, then the keypad when Num Lock is off, then Ctrl or Alt combinations. Whatever
 * matches none of these, plain letters included, comes back empty.
 */
#include "platform/hosts/desktop/sdl_keys.h"

namespace pc::desktop {

namespace {

std::optional<BiosKey> special_key(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE: return KEY_ESC;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KEY_ENTER;
    case SDL_SCANCODE_BACKSPACE: return KEY_BACKSPACE;
    case SDL_SCANCODE_TAB: return KEY_TAB;
    case SDL_SCANCODE_UP: return extended(scan::UP);
    case SDL_SCANCODE_DOWN: return extended(scan::DOWN);
    case SDL_SCANCODE_LEFT: return extended(scan::LEFT);
    case SDL_SCANCODE_RIGHT: return extended(scan::RIGHT);
    case SDL_SCANCODE_HOME: return extended(scan::HOME);
    case SDL_SCANCODE_END: return extended(scan::END);
    case SDL_SCANCODE_PAGEUP: return extended(scan::PGUP);
    case SDL_SCANCODE_PAGEDOWN: return extended(scan::PGDN);
    case SDL_SCANCODE_INSERT: return extended(scan::INSERT);
    case SDL_SCANCODE_DELETE: return extended(scan::DEL);
    default: break;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return function_key(code - SDL_SCANCODE_F1 + 1);
  return std::nullopt;
}

// The keypad without Num Lock: its cursor and editing keys.
std::optional<BiosKey> keypad_key(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_8: return extended(scan::UP);
    case SDL_SCANCODE_KP_2: return extended(scan::DOWN);
    case SDL_SCANCODE_KP_4: return extended(scan::LEFT);
    case SDL_SCANCODE_KP_6: return extended(scan::RIGHT);
    case SDL_SCANCODE_KP_7: return extended(scan::HOME);
    case SDL_SCANCODE_KP_1: return extended(scan::END);
    case SDL_SCANCODE_KP_9: return extended(scan::PGUP);
    case SDL_SCANCODE_KP_3: return extended(scan::PGDN);
    case SDL_SCANCODE_KP_0: return extended(scan::INSERT);
    case SDL_SCANCODE_KP_PERIOD: return extended(scan::DEL);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<BiosKey> bios_key_for(SDL_Keycode sym, SDL_Scancode code, uint16_t mod) {
  // Modifiers are not looked at here, so Ctrl+Up gives the same key as Up.
  if (auto k = special_key(code)) return k;
  if (!(mod & KMOD_NUM))
    if (auto k = keypad_key(code)) return k;
  const bool ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
  const bool letter = sym >= SDLK_a && sym <= SDLK_z;
  // Letters become control codes 1 to 26 with scan 0: Ctrl+C is 'c' - 'a' + 1 = 3. Ctrl and Alt
  // held together match neither branch.
  if (ctrl && !alt && letter) return BiosKey{static_cast<uint8_t>(sym - SDLK_a + 1), 0};
  // The bounds keep the cast to char lossless; SDL gives keys without a character codes far above
  // 127.
  if (alt && !ctrl && sym > 0 && sym < 128) return alt_key(static_cast<char>(sym));
  return std::nullopt;
}

// bios_key_for returns KEY_ENTER for Alt+Enter as well, so a caller that wants only the toggle has
// to test this first.
bool is_fullscreen_toggle(SDL_Keycode sym, uint16_t mod) {
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !(mod & KMOD_CTRL);
}

bool is_screenshot_key(SDL_Scancode code) { return code == SDL_SCANCODE_F12; }

}  // namespace pc::desktop
