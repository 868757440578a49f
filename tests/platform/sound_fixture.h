// Shared by the sound tests: a tiny module with a known tone and rhythm, and ways to play
// emulated time forward and look at the recorded sound.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "tools/modgen/modfile.h"

namespace sound_fixture {

// One looped sine of 32 samples a cycle played at C-2 (3,546,895 / (428 * 32) = 259 Hz),
// struck every 16 rows and silenced 8 rows later: at speed 6 and 125 beats a minute a row
// lasts 0.12 s, so a note sounds 0.96 s and the next starts 1.92 s after it.
constexpr double TONE_HZ = 3546895.0 / (428 * 32);
constexpr double NOTE_SPACING_S = 1.92;

inline std::vector<uint8_t> tone_module() {
  modgen::Module m;
  m.title = "tone";
  auto& in = m.instruments[0];
  in.name = "sine";
  for (int i = 0; i < 32; ++i)
    in.data.push_back(int8_t(std::lround(100 * std::sin(i * M_PI / 16))));
  in.loop_length = 32;
  m.patterns.resize(1);
  for (int row = 0; row < modgen::ROWS; row += 16) {
    m.patterns[0][size_t(row)][0] = {12, 1};
    m.patterns[0][size_t(row + 8)][0] = {-1, 0, 0xC, 0};
  }
  m.order = {0};
  return modgen::encode(m);
}

inline std::string temp_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("trilu-sound-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

// Moves emulated time on by `seconds` in frame-sized steps, rendering at each, as the
// retrace path does.
inline void play(double seconds) {
  const uint64_t end = pc::clock_now() + uint64_t(seconds * pc::DOT_CLOCK_HZ);
  while (pc::clock_now() < end) {
    const uint64_t t = std::min(end, pc::clock_now() + pc::DOTS_PER_FRAME);
    pc::clock_advance_to(t);
    pc::sound::render_to(t);
  }
}

inline size_t at_seconds(double s) { return size_t(s * pc::sound::RECORD_RATE); }

inline double rms(const std::vector<int16_t>& v, size_t from, size_t to) {
  double sum = 0;
  to = std::min(to, v.size());
  for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

inline int max_step(const std::vector<int16_t>& v, size_t from, size_t to) {
  int m = 0;
  to = std::min(to, v.size());
  for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(v[i] - v[i - 1]));
  return m;
}

// Frequency from upward zero crossings between two sample positions.
inline double frequency(const std::vector<int16_t>& v, size_t from, size_t to) {
  size_t first = 0, last = 0, n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (v[i - 1] < 0 && v[i] >= 0) {
      if (n++ == 0) first = i;
      last = i;
    }
  return n > 1 ? (n - 1) * double(pc::sound::RECORD_RATE) / double(last - first) : 0;
}

// Start times (s) of sound after at least 0.2 s of quiet, in 5 ms windows.
inline std::vector<double> onsets(const std::vector<int16_t>& v, double threshold) {
  std::vector<double> out;
  const size_t w = at_seconds(0.005);
  double quiet_since = -1;
  for (size_t i = 0; i + w <= v.size(); i += w) {
    const double t = double(i) / pc::sound::RECORD_RATE;
    if (rms(v, i, i + w) < threshold) {
      if (quiet_since < 0) quiet_since = t;
    } else {
      if (quiet_since >= 0 && (t - quiet_since >= 0.2 || out.empty())) out.push_back(t);
      quiet_since = -1;
    }
  }
  return out;
}

}  // namespace sound_fixture
