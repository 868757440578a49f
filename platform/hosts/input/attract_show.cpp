/*
 * Loads a key script and replays it in a loop by pushing its keys into the keyboard buffer. The
 * run's frame number is folded onto the script's, so the show keeps no position of its own, only
 * whether it still runs.
 */
#include "platform/hosts/input/attract_show.h"

#include <utility>

#include "platform/hardware/keyboard.h"
#include "platform/hosts/files/key_file.h"

namespace pc {

// The map is ordered, so its last key is the period; rbegin() needs a non-empty script, which
// load_attract_show checks.
AttractShow::AttractShow(KeyScript loop)
    : loop_(std::move(loop)), period_(static_cast<uint64_t>(loop_.rbegin()->first)) {}

void AttractShow::give_keys(uint64_t frame) const {
  if (!showing_ || frame == 0) return;
  // With a period of 5, frame 5 maps to item 5 and frame 6 to item 1; a plain remainder would turn
  // frame 5 into 0.
  const auto it = loop_.find(static_cast<long>((frame - 1) % period_ + 1));
  if (it == loop_.end()) return;
  for (const BiosKey& k : it->second) keyboard_push(k.ch, k.scan);
}

std::filesystem::path attract_show_file(const std::string& named,
                                        const std::filesystem::path& data) {
  return named.empty() ? data / ATTRACT_FILE : std::filesystem::path(named);
}

LoadedShow load_attract_show(const std::filesystem::path& file) {
  LoadedShow loaded;
  std::string text, error;
  if (!read_key_file(file, text, error)) {
    loaded.unreadable = true;
    loaded.error = "cannot read the show " + file.string() + ": " + error;
    return loaded;
  }
  KeyScript loop;
  if (!parse_key_script(text, loop, error)) loaded.error = file.string() + ": " + error;
  else if (loop.empty()) loaded.error = file.string() + " holds no keys";
  else loaded.show.emplace(std::move(loop));
  return loaded;
}

}  // namespace pc
