// The sound output device: 16-bit mono samples pulled by SDL's audio thread from an
// AudioStream, which steers the machine's speed and fades over gaps. The device period
// (2,048 samples, 43 ms at 48 kHz: with 1,024 a sound server on a busy machine still ran
// dry now and then) and the stream's target (that period and 20 ms, more after underruns)
// give about 105 ms of latency: background music, never a reply to a key.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/hosts/realtime/audio_stream.h"

namespace pc::desktop {

constexpr unsigned AUDIO_DEVICE_SAMPLES = 2048;
constexpr unsigned AUDIO_PLAY_OUT_MS = 100;  // at most, at the end of a run

class SdlAudio {
 public:
  ~SdlAudio();  // plays out what is queued (bounded), then closes the device
  bool open();  // asks for 48,000 Hz mono S16; true when a device opened
  bool is_open() const { return device_ != 0; }
  unsigned rate() const { return rate_; }
  void submit(const int16_t* samples, unsigned n);
  double speed() const { return stream_ ? stream_->speed() : 1.0; }
  // The run's last samples are in: what is queued may play out.
  void finish() {
    if (stream_) stream_->finish();
  }
  StreamStats stats() const { return stream_ ? stream_->stats() : StreamStats{}; }

 private:
  static void pull(void* self, uint8_t* bytes, int len);
  void play_out();
  uint32_t device_ = 0;
  unsigned rate_ = 48000;
  unsigned period_ = AUDIO_DEVICE_SAMPLES;
  bool heard_ = false;  // samples were submitted: there is something to play out
  std::unique_ptr<AudioStream> stream_;
};

}  // namespace pc::desktop
