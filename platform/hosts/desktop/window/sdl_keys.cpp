/*
 * Turns SDL's key symbols, scancodes and modifier bits into the terms of the shared key table,
 * which then decides; the screenshot key alone is decided here.
 */
#include "platform/hosts/desktop/window/sdl_keys.h"

namespace pc::desktop {

namespace {

// SDL's scancodes are the USB HID usages the key table is written in.
static_assert(SDL_SCANCODE_ESCAPE == hid::ESCAPE && SDL_SCANCODE_RETURN == hid::ENTER &&
              SDL_SCANCODE_F1 == hid::F1 && SDL_SCANCODE_F12 == hid::F12 &&
              SDL_SCANCODE_DELETE == hid::DELETE && SDL_SCANCODE_UP == hid::UP &&
              SDL_SCANCODE_KP_ENTER == hid::KP_ENTER && SDL_SCANCODE_KP_8 == hid::KP_8 &&
              SDL_SCANCODE_KP_PERIOD == hid::KP_PERIOD);

KeyMods mods_of(uint16_t mod) {
  // Left and right keys count alike, since KMOD_CTRL and KMOD_ALT each hold both bits.
  return {.ctrl = (mod & KMOD_CTRL) != 0,
          .alt = (mod & KMOD_ALT) != 0,
          .num_lock = (mod & KMOD_NUM) != 0};
}

}  // namespace

std::optional<BiosKey> bios_key_for(SDL_Keycode sym, SDL_Scancode code, uint16_t mod) {
  // Only ASCII symbols pass as characters: 'a' gives 97, while é (233) and keys without a
  // character, such as the arrows, give 0.
  const char32_t layout_char = sym > 0 && sym < 128 ? static_cast<char32_t>(sym) : 0;
  return bios_key_for_press(static_cast<uint16_t>(code), layout_char, mods_of(mod));
}

bool is_fullscreen_toggle(SDL_Keycode sym, uint16_t mod) {
  // Goes by the symbol, so Enter is found wherever the layout puts it.
  const uint16_t usage = sym == SDLK_KP_ENTER ? hid::KP_ENTER : sym == SDLK_RETURN ? hid::ENTER : 0;
  return pc::is_fullscreen_toggle(usage, mods_of(mod));
}

bool is_screenshot_key(SDL_Scancode code) { return code == SDL_SCANCODE_F12; }

}  // namespace pc::desktop
