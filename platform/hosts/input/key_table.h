// Key presses that give BIOS keys themselves (Esc, Enter, Backspace, Tab, function, cursor
// and editing keys, Ctrl+letter, Alt+letter), for the window and the web page alike. Keys are
// named by their USB HID usage (keyboard page 07h): SDL's scancodes are these numbers, and
// the browser's KeyboardEvent.code names map to them. Every other character is text, which
// follows the keyboard layout.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/hosts/input/bios_key.h"

namespace pc {

namespace hid {
constexpr uint16_t ENTER = 0x28, ESCAPE = 0x29, BACKSPACE = 0x2A, TAB = 0x2B, F1 = 0x3A, F12 = 0x45,
                   INSERT = 0x49, HOME = 0x4A, PAGEUP = 0x4B, DELETE = 0x4C, END = 0x4D,
                   PAGEDOWN = 0x4E, RIGHT = 0x4F, LEFT = 0x50, DOWN = 0x51, UP = 0x52,
                   KP_ENTER = 0x58, KP_1 = 0x59, KP_2 = 0x5A, KP_3 = 0x5B, KP_4 = 0x5C, KP_6 = 0x5E,
                   KP_7 = 0x5F, KP_8 = 0x60, KP_9 = 0x61, KP_0 = 0x62, KP_PERIOD = 0x63;
}  // namespace hid

struct KeyMods {
  bool ctrl = false, alt = false, num_lock = false;
};

// The BIOS key of a press of the key `usage`; layout_char is the character the layout puts
// on that key without Shift (a lowercase letter, a digit), 0 if none.
std::optional<BiosKey> bios_key_for_press(uint16_t usage, char32_t layout_char, KeyMods mods);

// Alt+Enter: the host's own key (full screen or window), never delivered.
bool is_fullscreen_toggle(uint16_t usage, KeyMods mods);

// The usage of a key the table knows, by its KeyboardEvent.code name ("Escape", "Numpad8");
// 0 for any other key.
uint16_t hid_usage_named(std::string_view code);

}  // namespace pc
