#include "platform/hosts/desktop/window/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/hosts/desktop/window/sdl_start_lock.h"
#include "platform/hosts/desktop/window/thread_without_signals.h"

namespace pc::desktop {

namespace {

constexpr unsigned WAIT_STEP_MS = 5;

std::atomic<int> g_openings_left{0};

}  // namespace

struct SdlAudio::Opening {
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  bool abandoned = false;  // nobody waits for the device any more
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec got{};
};

namespace {

// The opening thread: the device opens paused, so that its callback is never called before
// the SdlAudio has taken it.
void open_device(const std::shared_ptr<SdlAudio::Opening>& o, SDL_AudioSpec want) {
  SDL_AudioSpec got{};
  SDL_AudioDeviceID device = 0;
  {
    const std::lock_guard start(sdl_start_lock());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  const std::lock_guard lock(o->mutex);
  if (o->abandoned) {
    if (device != 0) {
      SDL_CloseAudioDevice(device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    --g_openings_left;
    return;
  }
  o->device = device;
  o->got = got;
  o->done = true;
  o->done_cv.notify_all();
}

}  // namespace

bool audio_opening_left() { return g_openings_left > 0; }

// SDL's audio thread: the device wants len bytes.
void SdlAudio::pull(void* self, uint8_t* bytes, int len) {
  static_cast<SdlAudio*>(self)->stream_->pull(reinterpret_cast<int16_t*>(bytes),
                                              static_cast<unsigned>(len) / sizeof(int16_t));
}

void SdlAudio::submit(const int16_t* samples, unsigned n) {
  if (!stream_ || n == 0) return;
  stream_->push(samples, n);
  heard_ = true;
}

SdlAudio::~SdlAudio() {
  if (opening_) {
    const std::lock_guard lock(opening_->mutex);
    if (!opening_->done) {
      opening_->abandoned = true;
      ++g_openings_left;
      return;
    }
    // Opened too late, or never waited for.
    if (!device_ && opening_->device) SDL_CloseAudioDevice(opening_->device);
  }
  if (device_) {
    if (heard_) play_out();
    SDL_CloseAudioDevice(device_);
  }
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// What is queued plays to its end, faded out if it takes longer than the bound; then the
// device's own buffer, which holds the last of it, has time to be heard.
void SdlAudio::play_out() {
  stream_->finish();
  for (unsigned waited = 0; !stream_->silent(); waited += WAIT_STEP_MS) {
    if (waited == AUDIO_PLAY_OUT_MS) stream_->cut();
    if (waited > AUDIO_PLAY_OUT_MS + 2 * STREAM_FADE_MS + 1000 * period_ / rate_) break;
    SDL_Delay(WAIT_STEP_MS);
  }
  SDL_Delay(1000 * period_ / rate_ + WAIT_STEP_MS);
}

void SdlAudio::request() {
  if (opening_) return;
  opening_ = std::make_shared<Opening>();
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = AUDIO_DEVICE_SAMPLES;
  want.callback = pull;
  want.userdata = this;
  thread_without_signals([o = opening_, want] { open_device(o, want); }).detach();
}

bool SdlAudio::open() {
  request();
  if (waited_) return is_open();
  waited_ = true;
  std::unique_lock lock(opening_->mutex);
  opening_->done_cv.wait_for(lock, std::chrono::milliseconds(AUDIO_OPEN_WAIT_MS),
                             [&] { return opening_->done; });
  if (!opening_->done || opening_->device == 0) return false;
  device_ = opening_->device;
  rate_ = static_cast<unsigned>(opening_->got.freq);
  period_ = opening_->got.samples;
  // The stream is there before the device's first pull.
  stream_ = std::make_unique<AudioStream>(rate_, period_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

}  // namespace pc::desktop
