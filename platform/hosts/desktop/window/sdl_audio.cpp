#include "platform/hosts/desktop/window/sdl_audio.h"

#include <SDL.h>

namespace pc::desktop {

namespace {

constexpr unsigned WAIT_STEP_MS = 5;

}  // namespace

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

bool SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = AUDIO_DEVICE_SAMPLES;
  want.callback = pull;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = static_cast<unsigned>(got.freq);
  period_ = got.samples;
  // The device opens paused: the stream is there before its first pull.
  stream_ = std::make_unique<AudioStream>(rate_, period_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

}  // namespace pc::desktop
