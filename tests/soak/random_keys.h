// A pseudo-random stream of key presses for long runs: every command, held keys, bursts
// that fill the keyboard buffer, rapid object changes, fireworks on and off, keys sent as
// a 0 and a scan code. It never sends Esc.
#pragma once
#include <cstdint>
#include <random>

namespace soak {

class RandomKeys {
 public:
  explicit RandomKeys(uint32_t seed) : rng_(seed) {}
  // Puts this frame's keys into the BIOS buffer.
  void step();

 private:
  enum class Mode { Idle, Command, Held, Burst, ObjectChanges, Fireworks, Extended };
  void begin_stretch();
  void press(uint8_t ch, uint8_t scan = 0);
  uint8_t any_command();
  uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }

  std::mt19937 rng_;
  Mode mode_ = Mode::Idle;
  uint32_t frames_left_ = 0;
  uint8_t held_ = 0;
};

}  // namespace soak
