/*
 * Publishes the option list to the frontend and turns its current choices into CoreOptions. Both
 * directions share the key names and value texts, so a text changed in the list must also change
 * where read_options compares it.
 */
#include "platform/hosts/libretro/core_options.h"

#include <string_view>

#include "platform/hosts/realtime/refresh_option.h"

namespace pc::libretro {

namespace {

constexpr const char *PROGRAM = "triluxor_program", *SOUND_CARD = "triluxor_sound_blaster",
                     *REFRESH = "triluxor_refresh_hz", *TITLE_KEY = "triluxor_title_page";
constexpr std::string_view STANDARD_RATE = "70.086", AT_ONCE = "go on at once";

// Null when the frontend does not know the key or has no value for it; callers then keep the
// default.
const char* value_of(retro_environment_t environment, const char* key) {
  retro_variable v{key, nullptr};
  return environment(RETRO_ENVIRONMENT_GET_VARIABLE, &v) ? v.value : nullptr;
}

}  // namespace

// The first value after each semicolon is the frontend's default, so it has to agree with the
// defaults in CoreOptions.
const retro_variable* option_definitions() {
  static const retro_variable list[] = {
      {PROGRAM, "Program (restart); trilumod|triluxor"},
      {SOUND_CARD, "Sound Blaster for trilumod (restart); on|off"},
      {REFRESH, "VGA refresh rate in Hz (restart); 70.086|60|59.94|50|75|100|120|144"},
      {TITLE_KEY, "Title page (restart); wait for a key|go on at once"},
      {nullptr, nullptr},
  };
  return list;
}

CoreOptions read_options(retro_environment_t environment) {
  CoreOptions o;
  if (const char* v = value_of(environment, PROGRAM); v && std::string_view(v) == "triluxor")
    o.program = "triluxor";
  if (const char* v = value_of(environment, SOUND_CARD))
    o.sound_card = std::string_view(v) != "off";
  // The standard rate is the exact 800 x 449 dot frame, not its rounded value.
  if (const char* v = value_of(environment, REFRESH); v && std::string_view(v) != STANDARD_RATE)
    if (const auto r = parse_refresh_hz(v)) o.refresh = *r;
  // AT_ONCE is a string_view, so this compares the text and not the pointers.
  if (const char* v = value_of(environment, TITLE_KEY)) o.title_key_at_once = v == AT_ONCE;
  return o;
}

}  // namespace pc::libretro
