// The analogue end of the emulated sound hardware. Devices (the Sound Blaster's DAC, the PC
// speaker) report level changes at emulated times; the output stage turns the resulting
// staircase into band-limited 16-bit samples for the host's output and for recordings.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/hardware/clock.h"

namespace pc::sound {

// Sound Blaster direct DAC: 8-bit unsigned level, 0x80 is silence.
void sb_dac(uint64_t t_dots, uint8_t level);
// The card's speaker switch (DSP commands D1h/D3h): the DAC is heard only while it is on.
void sb_speaker(uint64_t t_dots, bool on);
// Emulated card presence: the probe finds a card exactly when this is true.
bool sb_present();
void set_sb_present(bool present);  // host start-up; tests and capture remove the card

// PC speaker: the cone is driven out while high; heard only while enabled (port 61h bit 1).
void pc_speaker(uint64_t t_dots, bool high);
void pc_speaker_enable(uint64_t t_dots, bool on);

// Renders everything up to t_dots into the host's output (and the recording, if any); the
// machine calls it at each retrace start. The host's output then follows the speed its sink
// asks for.
void render_to(uint64_t t_dots);
// End of a run: every device fades out from t_dots. Returns the time by which the fade and
// the output filter's delay have passed: rendering to it plays the sound out to silence.
uint64_t fade_out(uint64_t t_dots);
constexpr uint64_t FADE_OUT_DOTS = DOT_CLOCK_HZ / 50;  // 20 ms: 10 ms of fade, then the filter
// Recording at 48,000 Hz mono, in step with emulated time: sample 0 is the moment of the
// call (capture --wav, --video); nullptr ends it.
void record_into(std::vector<int16_t>* out);
constexpr unsigned RECORD_RATE = 48000;
// A recording cut at its end fades out over its last 10 ms, as the devices do at a run's end.
constexpr int END_FADE_SAMPLES = RECORD_RATE / 100;

// Where the rendered output goes: the machine connects it to the host at power-on. It
// answers how many samples per emulated sample the output wants from now on (within 0.5 %
// of 1: the device's clock is not the emulated PC's), which every later step follows.
using SampleSink = double (*)(const int16_t* samples, unsigned n);
// Power-on: silence, no recording; host_rate 0 when the host has no sound output.
void reset(unsigned host_rate, SampleSink out);

}  // namespace pc::sound
