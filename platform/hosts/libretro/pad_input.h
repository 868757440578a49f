// The RetroPad as the demo's keys, for players with only a gamepad: each button gives its key
// once when pressed; left and right step through the objects the data holds.
#pragma once
#include <libretro.h>

#include <cstdint>
#include <vector>

#include "platform/hosts/input/bios_key.h"

namespace pc::libretro {

class PadInput {
 public:
  // buttons: bit RETRO_DEVICE_ID_JOYPAD_x for each button held now. The keys of the buttons
  // pressed since the last call, in the order of the button numbers.
  std::vector<BiosKey> keys_for(uint16_t buttons);
  // The number of objects (1 to 10) that left and right step through.
  void set_objects(int count);

 private:
  BiosKey object_key(int step);

  uint16_t held_ = 0;
  int object_ = 1;
  int objects_ = 10;
};

// What each button does, for the frontend's remapping menu; ends with a null entry.
const retro_input_descriptor* pad_descriptors();

}  // namespace pc::libretro
