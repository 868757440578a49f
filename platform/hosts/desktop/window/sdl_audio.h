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
// A sound server that accepts and never answers holds the opening for a minute: a device
// not open by then is taken as none.
constexpr unsigned AUDIO_OPEN_WAIT_MS = 1000;

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();  // plays out what is queued (bounded), then closes the device
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  // Starts asking for 48,000 Hz mono S16 on a thread of its own, so that nothing waits for
  // the sound server meanwhile.
  void request();
  // Waits for the device (requested if it was not), at most AUDIO_OPEN_WAIT_MS; true when
  // it opened. Without it the run is silent, and a device that opens later is closed.
  bool open();
  bool is_open() const { return device_ != 0; }
  unsigned rate() const { return rate_; }
  void submit(const int16_t* samples, unsigned n);
  double speed() const { return stream_ ? stream_->speed() : 1.0; }
  // The run's last samples are in: what is queued may play out.
  void finish() {
    if (stream_) stream_->finish();
  }
  StreamStats stats() const { return stream_ ? stream_->stats() : StreamStats{}; }

  struct Opening;  // shared with the thread that opens the device

 private:
  static void pull(void* self, uint8_t* bytes, int len);
  void play_out();
  std::shared_ptr<Opening> opening_;
  bool waited_ = false;
  uint32_t device_ = 0;
  unsigned rate_ = 48000;
  unsigned period_ = AUDIO_DEVICE_SAMPLES;
  bool heard_ = false;  // samples were submitted: there is something to play out
  std::unique_ptr<AudioStream> stream_;
};

// A device is still being opened by a run that stopped waiting for it: SDL's audio must not
// be shut down under that thread (any thread).
bool audio_opening_left();

}  // namespace pc::desktop
