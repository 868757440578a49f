// The queue between the emulated PC and a sound device that plays on its own clock: the
// machine pushes a block of samples each refresh, the device pulls them as it plays. Used by
// every host with a real sound output; nothing here knows the device's library.
//  - Rate control: the device's clock differs a little from the wall clock the emulated PC
//    follows. The queue asks the sound stage for up to 0.5 % more or fewer samples per
//    emulated second (inaudible: under 9 cents) so that its fill stays at a target.
//  - Latency: the target is one device period and a refresh with some margin once calm; it
//    starts at twice that, grows when the queue runs dry anyway and comes back slowly once
//    the machine is calm.
//  - Fades: when the queue runs dry, the sound fades out over a few milliseconds and back in
//    once the queue holds its target again; a queue far too full skips with a fade on both
//    sides. The device never hears a hard step.
//  - End: what is queued plays out and ends in silence; or, cut short, fades out at once.
//    A queue that ran dry before the end stays silent.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace pc {

constexpr double MAX_SPEED_CHANGE = 0.005;  // the speed stays within 1 ± this
constexpr unsigned STREAM_FADE_MS = 5;

// A proportional-integral controller from the queue's fill to the speed. Time is counted in
// the samples pushed, so it runs the same under any clock (and in tests, on none).
class RateControl {
 public:
  explicit RateControl(unsigned rate) : rate_(rate) {}
  // After n samples were pushed, `fill` are queued and `target` wanted: the new speed.
  double update(unsigned n, unsigned fill, unsigned target);
  double speed() const { return speed_; }
  void restart(unsigned fill) { average_ = fill; }  // the fill jumped (a gap, a skip)

 private:
  unsigned rate_;
  double average_ = 0;   // the fill, smoothed over the device's and the refresh's ripple
  double integral_ = 0;  // the clock difference it has learnt
  double speed_ = 1;
};

struct StreamStats {
  unsigned underruns = 0;               // the queue ran dry while playing: a fade out and in
  unsigned skips = 0;                   // the queue overflowed: a stretch skipped between fades
  unsigned min_fill = 0, max_fill = 0;  // samples queued after each push while playing
  unsigned target = 0;                  // samples wanted queued now
  double min_speed = 1, max_speed = 1;
};

class AudioStream {
 public:
  // rate: the device's samples per second; device_period: the samples of one pull.
  AudioStream(unsigned rate, unsigned device_period);

  void push(const int16_t* samples, unsigned n);  // the machine, each refresh
  void pull(int16_t* out, unsigned n);            // the device, as it plays
  double speed() const;                           // for the machine's next samples

  void finish();        // the run has ended: play out what is queued, then stay silent
  void cut();           // fade out now and drop the rest
  bool silent() const;  // finished or cut, and the last sample played
  StreamStats stats() const;
  unsigned target() const;  // samples wanted queued
  unsigned queued() const;

 private:
  enum class State { WAITING, PLAYING, ENDED };
  void resume();
  void make_room(unsigned d);
  int16_t next_sample();
  void note_underrun();
  void after_pull(unsigned n);

  const unsigned rate_, base_target_, fade_;
  mutable std::mutex mutex_;
  std::vector<int16_t> ring_;
  size_t head_ = 0;
  unsigned count_ = 0;
  State state_ = State::WAITING;
  bool finishing_ = false;
  bool ran_dry_ = false;  // waiting after an underrun, not for the first samples
  double gain_ = 0, gain_goal_ = 0;
  int16_t hold_ = 0;      // the last sample taken, held while the queue is dry
  unsigned skip_ = 0;     // samples to drop once faded out
  long fade_after_ = -1;  // samples until a fade out begins (none when negative)
  unsigned target_;
  uint64_t calm_ = 0;  // samples played since the target last changed
  RateControl control_;
  StreamStats stats_;
  bool measured_ = false;
};

// Fades n samples linearly in (from silence) or out (to silence), sample by sample.
void fade_samples(int16_t* samples, size_t n, bool in);

}  // namespace pc
