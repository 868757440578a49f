/*
 * Maps a host key press to the BIOS key the emulated PC expects. A table keyed by HID usage covers
 * the keys that do not depend on the layout; Ctrl and Alt combinations are then worked out from
 * the layout's character. The same table translates browser key names to usages, so both ways of
 * naming a key lead to the same row.
 */
#include "platform/hosts/input/key_table.h"

namespace pc {

namespace {

// One physical key: found by usage for a press, or by code when a browser names it.
struct KeyRow {
  uint16_t usage;
  const char* code;  // its KeyboardEvent.code name
  BiosKey key;
  bool keypad;  // a keypad key: its cursor or editing key only without Num Lock
};

constexpr KeyRow KEYS[] = {
    {hid::ESCAPE, "Escape", KEY_ESC, false},
    {hid::ENTER, "Enter", KEY_ENTER, false},
    {hid::KP_ENTER, "NumpadEnter", KEY_ENTER, false},
    {hid::BACKSPACE, "Backspace", KEY_BACKSPACE, false},
    {hid::TAB, "Tab", KEY_TAB, false},
    {hid::UP, "ArrowUp", extended(scan::UP), false},
    {hid::DOWN, "ArrowDown", extended(scan::DOWN), false},
    {hid::LEFT, "ArrowLeft", extended(scan::LEFT), false},
    {hid::RIGHT, "ArrowRight", extended(scan::RIGHT), false},
    {hid::HOME, "Home", extended(scan::HOME), false},
    {hid::END, "End", extended(scan::END), false},
    {hid::PAGEUP, "PageUp", extended(scan::PGUP), false},
    {hid::PAGEDOWN, "PageDown", extended(scan::PGDN), false},
    {hid::INSERT, "Insert", extended(scan::INSERT), false},
    {hid::DELETE, "Delete", extended(scan::DEL), false},
    {hid::F1, "F1", function_key(1), false},
    {hid::F1 + 1, "F2", function_key(2), false},
    {hid::F1 + 2, "F3", function_key(3), false},
    {hid::F1 + 3, "F4", function_key(4), false},
    {hid::F1 + 4, "F5", function_key(5), false},
    {hid::F1 + 5, "F6", function_key(6), false},
    {hid::F1 + 6, "F7", function_key(7), false},
    {hid::F1 + 7, "F8", function_key(8), false},
    {hid::F1 + 8, "F9", function_key(9), false},
    {hid::F1 + 9, "F10", function_key(10), false},
    {hid::F1 + 10, "F11", function_key(11), false},
    {hid::F12, "F12", function_key(12), false},
    {hid::KP_8, "Numpad8", extended(scan::UP), true},
    {hid::KP_2, "Numpad2", extended(scan::DOWN), true},
    {hid::KP_4, "Numpad4", extended(scan::LEFT), true},
    {hid::KP_6, "Numpad6", extended(scan::RIGHT), true},
    {hid::KP_7, "Numpad7", extended(scan::HOME), true},
    {hid::KP_1, "Numpad1", extended(scan::END), true},
    {hid::KP_9, "Numpad9", extended(scan::PGUP), true},
    {hid::KP_3, "Numpad3", extended(scan::PGDN), true},
    {hid::KP_0, "Numpad0", extended(scan::INSERT), true},
    {hid::KP_PERIOD, "NumpadDecimal", extended(scan::DEL), true},
};

}  // namespace

// The table is searched first and looks at no modifier but Num Lock. Alt+Enter therefore comes out
// as a plain Enter here, and a caller that wants the full-screen toggle has to ask
// is_fullscreen_toggle as well. A press without a row, Ctrl or Alt, such as a plain letter, gives
// nothing.
std::optional<BiosKey> bios_key_for_press(uint16_t usage, char32_t layout_char, KeyMods mods) {
  for (const KeyRow& row : KEYS)
    if (row.usage == usage && !(row.keypad && mods.num_lock)) return row.key;
  const bool letter = layout_char >= U'a' && layout_char <= U'z';
  // Ctrl with a letter is its place in the alphabet: x gives 23 + 1 = 24. With Ctrl and Alt both
  // held, neither this branch nor the next applies.
  if (mods.ctrl && !mods.alt && letter)
    return BiosKey{static_cast<uint8_t>(layout_char - U'a' + 1), 0};
  // The range check comes before the cast, which would otherwise cut a larger code point down to
  // some unrelated character.
  if (mods.alt && !mods.ctrl && layout_char > 0 && layout_char < 128)
    return alt_key(static_cast<char>(layout_char));
  return std::nullopt;
}

// Either Enter key counts, but Ctrl held along with Alt rules the toggle out.
bool is_fullscreen_toggle(uint16_t usage, KeyMods mods) {
  return (usage == hid::ENTER || usage == hid::KP_ENTER) && mods.alt && !mods.ctrl;
}

// The names match exactly, case included. Letter and digit keys have no row, so they give 0 like
// an unknown name.
uint16_t hid_usage_named(std::string_view code) {
  for (const KeyRow& row : KEYS)
    if (code == row.code) return row.usage;
  return 0;
}

}  // namespace pc
