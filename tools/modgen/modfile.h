// The 31-instrument, four-channel module layout ("M.K."): instruments, patterns, the order
// list, and the file image they make.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

constexpr int CHANNELS = 4, ROWS = 64, INSTRUMENTS = 31;

struct Instrument {
  std::string name;          // up to 22 characters
  std::vector<int8_t> data;  // even length
  uint8_t volume = 64;
  uint32_t loop_start = 0, loop_length = 0;  // bytes; length 0: no loop
};

// One channel of one row. Notes count semitones from C in octave 1 (0..35); -1 is none.
struct Cell {
  int note = -1;
  uint8_t instrument = 0;
  uint8_t effect = 0, param = 0;
};
using Pattern = std::array<std::array<Cell, CHANNELS>, ROWS>;

struct Module {
  std::string title;  // up to 20 characters
  std::array<Instrument, INSTRUMENTS> instruments;
  std::vector<Pattern> patterns;
  std::vector<uint8_t> order;
};

// Amiga periods of the three octaves (finetune 0).
inline constexpr std::array<uint16_t, 36> PERIODS = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

inline void put_text(std::vector<uint8_t>& out, const std::string& s, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}

inline void put_word(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

inline void put_instrument_header(std::vector<uint8_t>& out, const Instrument& in) {
  put_text(out, in.name, 22);
  put_word(out, uint32_t(in.data.size() / 2));
  out.push_back(0);  // finetune
  out.push_back(in.volume);
  put_word(out, in.loop_length ? in.loop_start / 2 : 0);
  put_word(out, in.loop_length ? in.loop_length / 2 : 1);
}

inline void put_cell(std::vector<uint8_t>& out, const Cell& c) {
  const uint16_t period = c.note < 0 ? 0 : PERIODS[size_t(c.note)];
  out.push_back(uint8_t((c.instrument & 0xF0) | (period >> 8)));
  out.push_back(uint8_t(period));
  out.push_back(uint8_t(((c.instrument & 0x0F) << 4) | (c.effect & 0x0F)));
  out.push_back(c.param);
}

inline std::vector<uint8_t> encode(const Module& m) {
  std::vector<uint8_t> out;
  put_text(out, m.title, 20);
  for (const auto& in : m.instruments) put_instrument_header(out, in);
  out.push_back(uint8_t(m.order.size()));
  out.push_back(127);
  for (size_t i = 0; i < 128; ++i) out.push_back(i < m.order.size() ? m.order[i] : 0);
  put_text(out, "M.K.", 4);
  for (const auto& p : m.patterns)
    for (const auto& row : p)
      for (const auto& c : row) put_cell(out, c);
  for (const auto& in : m.instruments)
    for (int8_t s : in.data) out.push_back(uint8_t(s));
  return out;
}

}  // namespace modgen
