// The sound output device: 16-bit mono samples queued with low latency. The queue is kept
// between a small cushion (against underruns) and a ceiling (samples beyond it are dropped).
#pragma once
#include <cstdint>

namespace pc::desktop {

struct QueuePlan {
  unsigned silence;   // samples of silence to queue first (the queue had run dry)
  unsigned keep;      // how many of the new samples to queue
  bool operator==(const QueuePlan&) const = default;
};

constexpr unsigned AUDIO_CUSHION_MS = 10;
constexpr unsigned AUDIO_CEILING_MS = 40;

// What to queue of n new samples when `queued` samples are still waiting.
QueuePlan plan_queue(unsigned queued, unsigned n, unsigned rate);

class SdlAudio {
 public:
  ~SdlAudio();
  bool open();   // asks for 48,000 Hz mono S16; true when a device opened
  bool is_open() const { return device_ != 0; }
  unsigned rate() const { return rate_; }
  void submit(const int16_t* samples, unsigned n);

 private:
  uint32_t device_ = 0;
  unsigned rate_ = 48000;
};

}  // namespace pc::desktop
