// The web page's sound output: the machine's samples go into an AudioStream, as on the
// desktop, and the page's AudioWorklet (page/worklet.js) plays blocks pulled from it. The
// worklet reports what it has played; the page script (page/host.js) then pulls blocks
// through trilu_audio_pull until the worklet holds its cushion again, as a sound device's
// callback asks for its period. The stream outlives the run, so that its end plays out, until
// the next run starts.
#pragma once
#include <cstdint>

namespace pc::web {

// The samples of one pull (21 ms at 48 kHz). The page's turns come between the browser's
// frames, and a late one pulls two blocks at once: the stream's target allows for both
// (about 63 ms, as on the desktop; the worklet's cushion comes on top).
constexpr unsigned AUDIO_BLOCK = 1024;
constexpr unsigned AUDIO_PERIOD = 2 * AUDIO_BLOCK;
constexpr unsigned AUDIO_PLAY_OUT_MS = 100;  // at most, at the end of a run, as the desktop's

void audio_open(unsigned rate);  // the host, at each run's start: a new stream; rate 0: no sound
void audio_push(const int16_t* samples, unsigned n);
double audio_speed();
void audio_finish();  // the run's last samples are in: they play out, within the bound

}  // namespace pc::web
