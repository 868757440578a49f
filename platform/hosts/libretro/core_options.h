// The core's options as the frontend shows them (program, Sound Blaster, refresh rate, the
// title page's key), read when content is loaded: a change takes effect on restart.
#pragma once
#include <libretro.h>

#include <string>

#include "platform/hardware/refresh.h"

namespace pc::libretro {

struct CoreOptions {
  std::string program = "trilumod";
  bool sound_card = true;
  Refresh refresh;
  bool title_key_at_once = false;
};

// The options for RETRO_ENVIRONMENT_SET_VARIABLES; ends with a null entry.
const retro_variable* option_definitions();
// The frontend's current choices; an option it does not know keeps its default.
CoreOptions read_options(retro_environment_t environment);

}  // namespace pc::libretro
