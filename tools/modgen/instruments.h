// Synthesised instruments: soft waveforms with few partials (they play well at 8 kHz) and
// drums shaped from sine sweeps and filtered noise.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/modgen/modfile.h"

namespace modgen {

constexpr double DRUM_RATE = 8287;  // playback rate of a sample at C-2

inline int8_t to_s8(double v) {
  return static_cast<int8_t>(std::lround(std::clamp(v, -1.0, 1.0) * 127));
}

// Sum of partials 1..n with amplitudes 1/k^tilt over `cycles` cycles of `period` samples.
inline double partials(double phase, int n, double tilt) {
  double v = 0;
  for (int k = 1; k <= n; ++k) v += std::sin(2 * std::numbers::pi * k * phase) / std::pow(k, tilt);
  return v;
}

inline void normalise(std::vector<double>& v, double peak) {
  double m = 1e-9;
  for (double x : v) m = std::max(m, std::abs(x));
  for (double& x : v) x *= peak / m;
}

inline Instrument make(const char* name, const std::vector<double>& wave, uint8_t volume,
                       size_t loop_start, bool loop) {
  Instrument in{name, {}, volume, 0, 0};
  for (double x : wave) in.data.push_back(to_s8(x));
  if (in.data.size() % 2) in.data.push_back(0);
  if (loop) {
    in.loop_start = uint32_t(loop_start);
    in.loop_length = uint32_t(in.data.size() - loop_start);
  }
  return in;
}

// Bass: 64-sample cycles whose brightness falls over the first 40 cycles, then holds.
inline Instrument bass() {
  std::vector<double> w;
  for (int c = 0; c < 48; ++c) {
    const int n = 3 + std::max(0, 9 - c / 4);
    for (int i = 0; i < 64; ++i) w.push_back(partials(i / 64.0, n, 1.1));
  }
  normalise(w, 0.95);
  return make("bass", w, 56, 44 * 64, true);
}

// Lead: a soft saw of four partials, one 32-sample cycle.
inline Instrument lead() {
  std::vector<double> w;
  for (int i = 0; i < 32; ++i) w.push_back(partials(i / 32.0, 4, 1.3));
  normalise(w, 0.9);
  return make("lead", w, 44, 0, true);
}

// Pad: three slightly detuned voices that beat slowly and loop seamlessly.
inline Instrument pad() {
  std::vector<double> w;
  const int len = 4096;
  for (int i = 0; i < len; ++i) {
    double v = 0;
    for (int cycles : {127, 128, 129}) v += partials(double(i) * cycles / len, 3, 1.6);
    w.push_back(v);
  }
  normalise(w, 0.9);
  return make("pad", w, 30, 0, true);
}

// Chip: a hollow square of three odd partials, for arpeggios.
inline Instrument chip() {
  std::vector<double> w;
  for (int i = 0; i < 32; ++i) {
    const double p = i / 32.0;
    w.push_back(std::sin(2 * std::numbers::pi * p) + std::sin(6 * std::numbers::pi * p) / 3 +
                std::sin(10 * std::numbers::pi * p) / 5);
  }
  normalise(w, 0.85);
  return make("chip", w, 28, 0, true);
}

inline double noise(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return double(seed >> 8) / double(1u << 23) - 1;
}

inline Instrument kick() {
  std::vector<double> w;
  double phase = 0;
  for (int i = 0; i < int(DRUM_RATE * 0.3); ++i) {
    const double t = i / DRUM_RATE;
    phase += (45 + 110 * std::exp(-t / 0.03)) / DRUM_RATE;
    w.push_back(std::sin(2 * std::numbers::pi * phase) * std::exp(-t / 0.12));
  }
  normalise(w, 1.0);
  return make("kick", w, 64, 0, false);
}

inline Instrument snare() {
  std::vector<double> w;
  uint32_t seed = 7;
  double low = 0;
  for (int i = 0; i < int(DRUM_RATE * 0.22); ++i) {
    const double t = i / DRUM_RATE;
    low += 0.45 * (noise(seed) - low);
    const double tone = std::sin(2 * std::numbers::pi * 185 * t) * std::exp(-t / 0.035);
    w.push_back(low * 1.6 * std::exp(-t / 0.06) + 0.7 * tone);
  }
  normalise(w, 1.0);
  return make("snare", w, 52, 0, false);
}

inline Instrument hat() {
  std::vector<double> w;
  uint32_t seed = 99;
  double prev = 0;
  for (int i = 0; i < int(DRUM_RATE * 0.06); ++i) {
    const double t = i / DRUM_RATE, n = noise(seed);
    w.push_back((n - prev) * std::exp(-t / 0.014));
    prev = n;
  }
  normalise(w, 0.8);
  return make("hat", w, 30, 0, false);
}

}  // namespace modgen
