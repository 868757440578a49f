// The run's sound, recorded at 48,000 Hz mono in step with emulated time, held only until
// every recording that needs it (the WAV, the video) has written it: a long capture runs in
// flat memory.
#pragma once
#include <cstdint>
#include <vector>

// The number of the sample at emulated time t_dots (floor), for any time a run can reach.
uint64_t sample_index(uint64_t t_dots);

class RecordedSound {
 public:
  ~RecordedSound();
  // Sample 0 is the moment of the call.
  void start();
  // Samples recorded so far, counted from sample 0.
  uint64_t end() const { return base_ + samples_.size(); }
  // Sample i, or silence where nothing is recorded (yet). i must not have been dropped.
  int16_t at(uint64_t i) const { return i < end() ? samples_[i - base_] : 0; }
  // The recorded samples from `from` on (from must not have been dropped).
  const int16_t* from(uint64_t i) const { return samples_.data() + (i - base_); }
  // Forgets the samples before i: every reader has them.
  void drop_before(uint64_t i);

 private:
  std::vector<int16_t> samples_;
  uint64_t base_ = 0;  // the number of samples_[0]
  bool started_ = false;
};
