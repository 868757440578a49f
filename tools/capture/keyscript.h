// The capture tool's key scripts: whitespace-separated items FRAME:KEY.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ScriptKey {
  uint8_t ch, scan;
};
using KeyScript = std::map<long, std::vector<ScriptKey>>;

// KEY: one printable character, space, esc, enter, ctrl-x/y/z, del, f1..f10, or #N (0..255).
bool parse_key_script(const std::string& text, KeyScript& out, std::string& error);
