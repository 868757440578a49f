// Plays the data blocks of a Creative Voice File where they lie, as a stream of DAC levels at
// emulated times. Every read is bounded by the span it was given.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

namespace pc::voicedrv {

// Receives each output level (8-bit unsigned, 0x80 silence) at its time in VGA dots.
using LevelSink = std::function<void(uint64_t t_dots, uint8_t level)>;

class VocPlayer {
 public:
  // Starts output at time t0 from the first data block at the front of `blocks`.
  void start(std::span<const uint8_t> blocks, uint64_t t0);
  // Emits every level due up to `now`; false once the output has ended by then.
  bool run_to(uint64_t now, const LevelSink& sink);
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }

 private:
  struct Format {
    uint32_t rate = 0;
    uint8_t channels = 1;
    bool wide = false;  // 16-bit signed samples instead of 8-bit unsigned
  };
  // A stretch of output: `frames` levels from `data` (or silence when data is empty).
  struct Run {
    std::span<const uint8_t> data;
    size_t frames = 0;
    size_t next = 0;
    Format format{1};
    uint64_t t0 = 0;
    uint64_t time_of(size_t frame) const;
    uint8_t level(size_t frame) const;
  };

  bool next_block();
  bool sound_block(uint8_t type, std::span<const uint8_t> body);
  bool start_sound(std::span<const uint8_t> samples, const Format& f);
  void start_silence(std::span<const uint8_t> body);
  bool extended_block(std::span<const uint8_t> body);
  void repeat_start(std::span<const uint8_t> body);
  bool repeat_end();

  std::span<const uint8_t> blocks_;
  size_t pos_ = 0;
  bool playing_ = false;
  uint64_t t_ = 0;  // where the next block begins
  Run run_;
  Format format_;    // of the last sound block, for continuations
  Format extended_;  // from an extended block, for the next sound block
  bool extended_pending_ = false;
  size_t repeat_pos_ = 0;  // first block of the section being repeated
  uint32_t repeats_left_ = 0;
  bool repeat_endless_ = false;
  bool repeating_ = false;
  uint64_t repeat_t_ = 0;  // time the current pass began
};

}  // namespace pc::voicedrv
