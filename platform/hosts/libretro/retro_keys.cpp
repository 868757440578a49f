/*
 * Translates the frontend's key events into BIOS keys in two steps. The key code is first looked
 * up in the shared key table by its HID usage and plain character; only if that gives nothing does
 * the typed character count, converted to code page 437.
 */
#include "platform/hosts/libretro/retro_keys.h"

#include <libretro.h>

#include "platform/hosts/input/cp437.h"
#include "platform/hosts/input/key_table.h"

namespace pc::libretro {

namespace {

struct KeyUsage {
  unsigned keycode;
  uint16_t usage;  // its USB HID usage, as the key table names keys
};

constexpr KeyUsage USAGES[] = {
    {RETROK_ESCAPE, hid::ESCAPE},
    {RETROK_RETURN, hid::ENTER},
    {RETROK_KP_ENTER, hid::KP_ENTER},
    {RETROK_BACKSPACE, hid::BACKSPACE},
    {RETROK_TAB, hid::TAB},
    {RETROK_UP, hid::UP},
    {RETROK_DOWN, hid::DOWN},
    {RETROK_LEFT, hid::LEFT},
    {RETROK_RIGHT, hid::RIGHT},
    {RETROK_HOME, hid::HOME},
    {RETROK_END, hid::END},
    {RETROK_PAGEUP, hid::PAGEUP},
    {RETROK_PAGEDOWN, hid::PAGEDOWN},
    {RETROK_INSERT, hid::INSERT},
    {RETROK_DELETE, hid::DELETE},
    {RETROK_KP8, hid::KP_8},
    {RETROK_KP2, hid::KP_2},
    {RETROK_KP4, hid::KP_4},
    {RETROK_KP6, hid::KP_6},
    {RETROK_KP7, hid::KP_7},
    {RETROK_KP1, hid::KP_1},
    {RETROK_KP9, hid::KP_9},
    {RETROK_KP3, hid::KP_3},
    {RETROK_KP0, hid::KP_0},
    {RETROK_KP_PERIOD, hid::KP_PERIOD},
};

uint16_t usage_of(unsigned keycode) {
  // Both numberings are consecutive here, so F5 gives 0x3A + 4 = 0x3E.
  if (keycode >= RETROK_F1 && keycode <= RETROK_F12)
    return static_cast<uint16_t>(hid::F1 + (keycode - RETROK_F1));
  for (const KeyUsage& k : USAGES)
    if (k.keycode == keycode) return k.usage;
  // No usage; the character may still give a key.
  return 0;
}

// The key's character without Shift: the frontend's key codes are those of the plain keys.
char32_t layout_char_of(unsigned keycode) {
  if (keycode >= 'A' && keycode <= 'Z') return keycode + ('a' - 'A');
  // Space, control codes and codes from 127 up give 0, no layout character.
  return keycode > ' ' && keycode < 127 ? keycode : 0;
}

}  // namespace

std::optional<BiosKey> bios_key_for_retro(unsigned keycode, uint32_t character, uint16_t mods) {
  const KeyMods m{.ctrl = (mods & RETROKMOD_CTRL) != 0,
                  .alt = (mods & RETROKMOD_ALT) != 0,
                  .num_lock = (mods & RETROKMOD_NUMLOCK) != 0};
  // The table goes first, so that a key it knows is not delivered as the text that comes with it.
  if (const auto k = bios_key_for_press(usage_of(keycode), layout_char_of(keycode), m)) return k;
  // Ctrl or Alt alone makes no text. Both together pass, since AltGr is often reported that way
  // and does type characters, such as @ on a German layout.
  if (character == 0 || m.ctrl != m.alt) return std::nullopt;
  if (const auto c = cp437_from_unicode(character)) return BiosKey{*c, 0};
  // A character outside code page 437 is dropped.
  return std::nullopt;
}

}  // namespace pc::libretro
