#include "tools/capture/wav_writer.h"

#include <cstdio>

namespace {

void put16(std::FILE* f, uint32_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
  put16(f, v & 0xFFFF);
  put16(f, v >> 16);
}

}  // namespace

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, unsigned rate) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);          // PCM
  put16(f, 1);          // mono
  put32(f, rate);
  put32(f, rate * 2);   // bytes per second
  put16(f, 2);          // bytes per frame
  put16(f, 16);         // bits per sample
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  for (int16_t s : samples) put16(f, static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}
