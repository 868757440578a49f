// The frontend's keyboard events as BIOS keys, on the key table the window and the web page
// use: keys with a BIOS key of their own by their key code, Ctrl and Alt with a letter by the
// key's letter, everything else by the character the frontend gives for the press.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/hosts/input/bios_key.h"

namespace pc::libretro {

// keycode: a retro_key; character: UTF-32, 0 if none; mods: RETROKMOD_* bits.
std::optional<BiosKey> bios_key_for_retro(unsigned keycode, uint32_t character, uint16_t mods);

}  // namespace pc::libretro
