/*
 * Splits the script text at whitespace and each item at its first colon, then turns the two halves
 * into a frame number and a BIOS key. The first bad item stops the reading.
 */
#include "platform/hosts/input/key_script.h"

#include <map>
#include <sstream>

#include "platform/hosts/input/frame_number.h"

namespace {

bool parse_key(const std::string& k, pc::BiosKey& key) {
  static const std::map<std::string, pc::BiosKey> named = {
      {"space", {32, 0x39}},  {"esc", {27, 0x01}},    {"enter", {13, 0x1C}}, {"ctrl-x", {24, 0x2D}},
      {"ctrl-y", {25, 0x15}}, {"ctrl-z", {26, 0x2C}}, {"del", {0, 83}}};
  if (auto it = named.find(k); it != named.end()) {
    key = it->second;
    return true;
  }
  long n = 0;
  if (k.size() >= 2 && k[0] == 'f' && parse_number(std::string_view(k).substr(1), 1, 10, n)) {
    // The function keys' scan codes are consecutive: f1 gives 59 and f10 gives 68. A lone "f" is
    // too short for this branch and ends up as a printable character below.
    key = {0, static_cast<uint8_t>(58 + n)};
    return true;
  }
  // At most three digits: #27 is taken, #0027 is refused. A lone "#" is the character itself.
  if (k.size() >= 2 && k.size() <= 4 && k[0] == '#' &&
      parse_number(std::string_view(k).substr(1), 0, 255, n)) {
    key = {static_cast<uint8_t>(n), 0};
    return true;
  }
  if (k.size() == 1 && k[0] > 32 && k[0] < 127) {
    key = {static_cast<uint8_t>(k[0]), 0};
    return true;
  }
  return false;
}

}  // namespace

bool parse_key_script(const std::string& text, pc::KeyScript& out, std::string& error) {
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    // The first colon separates, so "5::" is the colon key in frame 5.
    const auto colon = item.find(':');
    long frame = 0;
    pc::BiosKey key{};
    if (colon == std::string::npos ||
        !parse_number(std::string_view(item).substr(0, colon), 1, MAX_FRAMES, frame) ||
        !parse_key(item.substr(colon + 1), key)) {
      error = "bad key item: " + item;
      return false;
    }
    // Appends, so keys already in out stay, as do those read before a bad item.
    out[frame].push_back(key);
  }
  return true;
}
