// The attract mode: a key script played in a loop that never ends, the demo showing itself
// until a person types. The script's last frame P is the length of one loop: its item F is
// given in frames F, P + F, 2P + F, ... of the run, through the same keyboard as a person's
// keys.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/hosts/input/key_script.h"

namespace pc {

// The show shipped with the data files, in the data folder.
constexpr const char* ATTRACT_FILE = "attract.keys";

class AttractShow {
 public:
  explicit AttractShow(KeyScript loop);  // at least one key
  uint64_t period() const { return period_; }
  bool showing() const { return showing_; }
  // Puts the show's keys of `frame` (from 1) into the BIOS buffer, until handed over.
  void give_keys(uint64_t frame) const;
  // A person typed: the demo is theirs as it stands, the show gives no more keys.
  void hand_over() { showing_ = false; }

 private:
  KeyScript loop_;
  uint64_t period_;
  bool showing_ = true;
};

struct LoadedShow {
  std::optional<AttractShow> show;
  bool unreadable = false;  // the file could not be read (else: it is no show)
  std::string error;        // names the file
};

// The show's file: the one --attract FILE names, or the data folder's for a bare --attract.
std::filesystem::path attract_show_file(const std::string& named,
                                        const std::filesystem::path& data);

// The show in `file`: a key script with at least one key.
LoadedShow load_attract_show(const std::filesystem::path& file);

}  // namespace pc
