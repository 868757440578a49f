// The window's key presses as BIOS keys: SDL's key events on the shared key table.
#pragma once
#include <SDL_keyboard.h>

#include <optional>

#include "platform/hosts/input/key_table.h"

namespace pc::desktop {

std::optional<BiosKey> bios_key_for(SDL_Keycode sym, SDL_Scancode code, uint16_t mod);

// Alt+Enter: the host's own key (full screen or window), never delivered.
bool is_fullscreen_toggle(SDL_Keycode sym, uint16_t mod);

// F12: the host's screenshot key. The demo's BIOS keyboard call never delivers F11 or F12
// (only the extended call does), so the demo loses nothing.
bool is_screenshot_key(SDL_Scancode code);

}  // namespace pc::desktop
