// mkdrv: writes CT-VOICE.DRV, the settings file of the built-in voice driver, set to the
// card's I/O address (0x220 unless --port gives another).
// Usage: mkdrv [--port ADDRESS] [OUT_FILE]  (default: data/CT-VOICE.DRV)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/libs/voicedrv.h"

namespace {

bool parse_port(const char* text, uint16_t& port) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0' || v > 0xFFFF) return false;
  port = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint16_t port = pc::voicedrv::CARD_PORT;
  std::string out = "data/CT-VOICE.DRV";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      if (!parse_port(argv[++i], port)) {
        std::fprintf(stderr, "mkdrv: not an I/O address: %s\n", argv[i]);
        return 2;
      }
    } else if (arg.starts_with("-")) {
      std::fprintf(stderr, "usage: mkdrv [--port ADDRESS] [OUT_FILE]\n");
      return 2;
    } else {
      out = arg;
    }
  }
  const auto image = pc::voicedrv::make_image(port);
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (!f) {
    std::fprintf(stderr, "mkdrv: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
