/*
 * Turns the state of the pad's buttons into key presses. One table holds the button, key and
 * description, and feeds both keys_for and the descriptors for the frontend. Most entries give a
 * fixed key, but left and right depend on the object last chosen here, which wraps within the
 * count from set_objects.
 */
#include "platform/hosts/libretro/pad_input.h"

namespace pc::libretro {

namespace {

constexpr uint8_t NEXT_OBJECT = 1, PREVIOUS_OBJECT = 2;  // in place of a character

struct Button {
  unsigned id;
  uint8_t ch;  // the key's character, or one of the object steps
  const char* description;
};

// Sorted by button id, B = 0 to R3 = 15, which gives keys_for its promised order.
constexpr Button BUTTONS[] = {
    {RETRO_DEVICE_ID_JOYPAD_B, 'f', "Fireworks on/off (F)"},
    {RETRO_DEVICE_ID_JOYPAD_Y, 's', "Starfield motion on/off (S)"},
    {RETRO_DEVICE_ID_JOYPAD_SELECT, 27, "End the demo (Esc)"},
    {RETRO_DEVICE_ID_JOYPAD_START, 13, "Start from the title page (Enter)"},
    {RETRO_DEVICE_ID_JOYPAD_UP, 'X', "Faster x-rotation (X)"},
    {RETRO_DEVICE_ID_JOYPAD_DOWN, 'x', "Slower x-rotation (x)"},
    {RETRO_DEVICE_ID_JOYPAD_LEFT, PREVIOUS_OBJECT, "Previous object (1 to 9, :)"},
    {RETRO_DEVICE_ID_JOYPAD_RIGHT, NEXT_OBJECT, "Next object (1 to 9, :)"},
    {RETRO_DEVICE_ID_JOYPAD_A, ' ', "3D object on/off (Space)"},
    {RETRO_DEVICE_ID_JOYPAD_X, 'c', "Colour rolling on/off (C)"},
    {RETRO_DEVICE_ID_JOYPAD_L, '-', "Shrink the object (-)"},
    {RETRO_DEVICE_ID_JOYPAD_R, '+', "Enlarge the object (+)"},
    {RETRO_DEVICE_ID_JOYPAD_L2, 'y', "Slower y-rotation (y)"},
    {RETRO_DEVICE_ID_JOYPAD_R2, 'Y', "Faster y-rotation (Y)"},
    {RETRO_DEVICE_ID_JOYPAD_L3, 'z', "Slower z-rotation (z)"},
    {RETRO_DEVICE_ID_JOYPAD_R3, 'Z', "Faster z-rotation (Z)"},
};

// Esc and Enter need their full BIOS keys; the other characters go with scan code 0.
constexpr BiosKey key_of(uint8_t ch) {
  return ch == 27 ? KEY_ESC : ch == 13 ? KEY_ENTER : BiosKey{ch, 0};
}

}  // namespace

std::vector<BiosKey> PadInput::keys_for(uint16_t buttons) {
  // Keeps buttons that are down now but were not at the last call: held 0011 and now 0110 gives
  // 0100, so a held button does not repeat.
  const uint16_t pressed = buttons & ~held_;
  held_ = buttons;
  std::vector<BiosKey> keys;
  for (const Button& b : BUTTONS) {
    if (!(pressed >> b.id & 1)) continue;
    if (b.ch == NEXT_OBJECT || b.ch == PREVIOUS_OBJECT)
      keys.push_back(object_key(b.ch == NEXT_OBJECT ? 1 : -1));
    else keys.push_back(key_of(b.ch));
  }
  return keys;
}

void PadInput::set_objects(int count) {
  objects_ = count;
  // A choice beyond the new count goes back to the first object.
  if (object_ > objects_) object_ = 1;
}

// Objects 1 to 9 have their digit; the tenth is ':', the character after '9'.
BiosKey PadInput::object_key(int step) {
  // Adding objects_ keeps the left side of % from going negative: with 10 objects, a step of -1
  // from 1 gives (0 - 1 + 10) % 10 + 1 = 10. The count must be at least 1.
  object_ = (object_ - 1 + step + objects_) % objects_ + 1;
  return BiosKey{static_cast<uint8_t>('0' + object_), 0};
}

const retro_input_descriptor* pad_descriptors() {
  // Built once and static, so the pointer stays valid after the return.
  static const std::vector<retro_input_descriptor> list = [] {
    std::vector<retro_input_descriptor> l;
    for (const Button& b : BUTTONS) l.push_back({0, RETRO_DEVICE_JOYPAD, 0, b.id, b.description});
    l.push_back({0, 0, 0, 0, nullptr});
    return l;
  }();
  return list.data();
}

}  // namespace pc::libretro
