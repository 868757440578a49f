// The page's key presses as BIOS keys, on the key table the window uses. The page calls
// trilu_key_for at each keydown and queues what it returns for the next refresh.
#include <emscripten.h>

#include <string_view>

#include "platform/hosts/input/cp437.h"
#include "platform/hosts/input/key_table.h"

namespace {

constexpr int NO_KEY = -1, FULLSCREEN_TOGGLE = -2;
enum ModBits { CTRL = 1, ALT = 2, NUM_LOCK = 4 };

int packed(pc::BiosKey k) { return k.ch | k.scan << 8; }

}  // namespace

// code: KeyboardEvent.code; key: KeyboardEvent.key (UTF-8). Returns ch | scan << 8, NO_KEY,
// or FULLSCREEN_TOGGLE.
extern "C" EMSCRIPTEN_KEEPALIVE int trilu_key_for(const char* code, const char* key, int mods) {
  const pc::KeyMods m{
      .ctrl = (mods & CTRL) != 0, .alt = (mods & ALT) != 0, .num_lock = (mods & NUM_LOCK) != 0};
  const uint16_t usage = pc::hid_usage_named(code);
  if (pc::is_fullscreen_toggle(usage, m)) return FULLSCREEN_TOGGLE;
  const std::u32string chars = pc::utf8_decode(key);
  char32_t layout_char = chars.size() == 1 ? chars[0] : 0;
  if (layout_char >= U'A' && layout_char <= U'Z') layout_char += U'a' - U'A';
  if (const auto k = pc::bios_key_for_press(usage, layout_char, m)) return packed(*k);
  // Text: a character of the layout (AltGr gives Ctrl+Alt on some systems).
  if (chars.size() == 1 && m.ctrl == m.alt)
    if (const auto c = pc::cp437_from_unicode(chars[0])) return packed({*c, 0});
  return NO_KEY;
}
