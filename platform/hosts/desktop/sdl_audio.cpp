/*
 * Feeds 16-bit samples to an SDL device by queueing them. submit measures what is still waiting,
 * has plan_queue decide the padding and the cut, then queues silence before sound so that the
 * cushion plays first. Until open has succeeded, submit does nothing.
 */
#include "platform/hosts/desktop/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace pc::desktop {

QueuePlan plan_queue(unsigned queued, unsigned n, unsigned rate) {
  const unsigned cushion = rate * AUDIO_CUSHION_MS / 1000;
  const unsigned ceiling = rate * AUDIO_CEILING_MS / 1000;
  const unsigned silence = queued == 0 ? cushion : 0;
  // The comparison comes first because the unsigned subtraction would wrap. At 48,000 Hz the
  // ceiling is 1,920 samples, so with 1,500 waiting only 420 of 800 new ones are kept.
  const unsigned room = ceiling > queued + silence ? ceiling - queued - silence : 0;
  return {silence, std::min(n, room)};
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device may run at another frequency than asked; submit's limits follow it.
  rate_ = static_cast<unsigned>(got.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::submit(const int16_t* samples, unsigned n) {
  if (!device_) return;
  const unsigned queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  const QueuePlan plan = plan_queue(queued, n, rate_);
  if (plan.silence) {
    const std::vector<int16_t> quiet(plan.silence, 0);
    SDL_QueueAudio(device_, quiet.data(), plan.silence * sizeof(int16_t));
  }
  if (plan.keep) SDL_QueueAudio(device_, samples, plan.keep * sizeof(int16_t));
}

}  // namespace pc::desktop
