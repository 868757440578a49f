/*
 * Splits key-script text at whitespace and each item at its first colon, reading the frame with
 * strtol and the key with parse_key. Keys are appended to their frame's list, so they keep the
 * order written. Items accepted before a bad one stay in out.
 */
#include "tools/capture/keyscript.h"

#include <cstdlib>
#include <sstream>

namespace {

bool parse_key(const std::string& k, ScriptKey& key) {
  static const std::map<std::string, ScriptKey> named = {
      {"space", {32, 0x39}}, {"esc", {27, 0x01}},   {"enter", {13, 0x1C}},
      {"ctrl-x", {24, 0x2D}}, {"ctrl-y", {25, 0x15}}, {"ctrl-z", {26, 0x2C}},
      {"del", {0, 83}}};
  if (auto it = named.find(k); it != named.end()) {
    key = it->second;
    return true;
  }
  if (k.size() >= 2 && k[0] == 'f' && k.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::atoi(k.c_str() + 1);
    if (n < 1 || n > 10) return false;
    // Function keys carry character 0 and only a scan code: f3 gives 58 + 3 = 61.
    key = {0, static_cast<uint8_t>(58 + n)};
    return true;
  }
  if (k.size() >= 2 && k[0] == '#' && k.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::atoi(k.c_str() + 1);
    if (n > 255 || k.size() > 4) return false;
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

bool parse_key_script(const std::string& text, KeyScript& out, std::string& error) {
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    const auto colon = item.find(':');
    char* end = nullptr;
    const long frame = colon == std::string::npos ? 0 : std::strtol(item.c_str(), &end, 10);
    ScriptKey key{};
    // strtol must stop exactly at the colon, so 12x:a is refused, while 5:: gives frame 5 the
    // colon as its key.
    if (colon == std::string::npos || colon == 0 || end != item.c_str() + colon || frame < 1 ||
        !parse_key(item.substr(colon + 1), key)) {
      error = "bad key item: " + item;
      return false;
    }
    out[frame].push_back(key);
  }
  return true;
}
