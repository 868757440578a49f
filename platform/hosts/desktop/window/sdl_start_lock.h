// SDL's subsystems start one at a time: the sound device opens on a thread of its own while
// the window's thread may start the video, and SDL's start-up is not made for two threads.
#pragma once
#include <chrono>
#include <mutex>

namespace pc::desktop {

std::timed_mutex& sdl_start_lock();

// How long the video waits for the sound device's start: a sound server that never answers
// holds it for a minute, and meanwhile the sound's thread only waits for the server.
constexpr std::chrono::milliseconds SDL_START_WAIT{2000};

}  // namespace pc::desktop
