#include "platform/hosts/realtime/audio_stream.h"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {

constexpr double AVERAGE_S = 2;     // the fill's smoothing
constexpr double GAIN_P = 0.01;     // speed change per relative fill error
constexpr double GAIN_I = 0.0006;   // learnt per second of relative fill error
constexpr unsigned MARGIN_MS = 20;  // beside one device period: a refresh and its jitter
constexpr unsigned MAX_TARGET_MS = 250;
constexpr double GROWTH = 1.5;  // on each underrun
constexpr double SHRINK = 0.8;  // after each calm stretch
constexpr unsigned CALM_S = 30;
// The target starts at this many times the calm one and comes down as after underruns: the
// start of a run is its busiest moment (the window opening, other programs starting).
constexpr unsigned START_TARGET = 2;
constexpr unsigned CAPACITY_S = 1;

int16_t scaled(int16_t v, double gain) { return static_cast<int16_t>(std::lround(v * gain)); }

}  // namespace

double RateControl::update(unsigned n, unsigned fill, unsigned target) {
  const double dt = double(n) / rate_;
  average_ += std::min(1.0, dt / AVERAGE_S) * (fill - average_);
  const double error = (average_ - target) / std::max(target, 1u);
  integral_ = std::clamp(integral_ + GAIN_I * error * dt, -MAX_SPEED_CHANGE, MAX_SPEED_CHANGE);
  speed_ = std::clamp(1 - GAIN_P * error - integral_, 1 - MAX_SPEED_CHANGE, 1 + MAX_SPEED_CHANGE);
  return speed_;
}

AudioStream::AudioStream(unsigned rate, unsigned device_period)
    : rate_(rate),
      base_target_(device_period + rate * MARGIN_MS / 1000),
      fade_(std::max(1u, rate * STREAM_FADE_MS / 1000)),
      ring_(size_t{rate} * CAPACITY_S),
      target_(START_TARGET * base_target_),
      control_(rate) {
  stats_.target = target_;
}

void AudioStream::push(const int16_t* samples, unsigned n) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto size = static_cast<unsigned>(ring_.size());
  if (n > size) {  // only the newest can be kept
    samples += n - size;
    n = size;
  }
  if (n > size - count_) make_room(n - (size - count_));
  for (unsigned i = 0; i < n; ++i) ring_[(head_ + count_ + i) % size] = samples[i];
  count_ += n;
  if (state_ != State::PLAYING || finishing_) return;
  const double speed = control_.update(n, count_, target_);
  if (!measured_) stats_.min_fill = stats_.max_fill = count_;
  measured_ = true;
  stats_.min_fill = std::min(stats_.min_fill, count_);
  stats_.max_fill = std::max(stats_.max_fill, count_);
  stats_.min_speed = std::min(stats_.min_speed, speed);
  stats_.max_speed = std::max(stats_.max_speed, speed);
}

// A device that stopped pulling (or has not started) finds the queue full: the oldest samples
// go, so that what is queued stays one unbroken stretch up to the newest. Playing, the first
// samples stay for the fade-out before the skip that follows (and goes past the join).
void AudioStream::make_room(unsigned d) {
  const auto size = ring_.size();
  const unsigned keep = state_ == State::PLAYING ? std::min(fade_, count_ - d) : 0;
  for (unsigned k = keep; k-- > 0;) ring_[(head_ + d + k) % size] = ring_[(head_ + k) % size];
  head_ = (head_ + d) % size;
  count_ -= d;
}

int16_t AudioStream::next_sample() {
  if (count_ > 0) {
    hold_ = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  return hold_;
}

void AudioStream::note_underrun() {
  ++stats_.underruns;
  target_ = std::min(rate_ * MAX_TARGET_MS / 1000, unsigned(target_ * GROWTH));
  stats_.target = target_;
  calm_ = 0;
}

void AudioStream::resume() {
  // Coming in from silence, the oldest of a queue fuller than wanted can go unheard (but at
  // the end, all of it plays).
  const unsigned excess = count_ > target_ && !finishing_ ? count_ - target_ : 0;
  head_ = (head_ + excess) % ring_.size();
  count_ -= excess;
  state_ = State::PLAYING;
  ran_dry_ = false;
  gain_goal_ = 1;
  control_.restart(count_);
}

void AudioStream::pull(int16_t* out, unsigned n) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (state_ == State::WAITING && (count_ >= target_ || (finishing_ && count_ > 0))) resume();
  if (state_ == State::PLAYING && gain_goal_ > 0 && fade_after_ < 0) {
    if (count_ < n && !finishing_) {
      // The queue runs dry within this pull: what is left plays, its end fading out.
      fade_after_ = count_ > fade_ ? count_ - fade_ : 0;
      note_underrun();
    } else if (count_ > 2 * target_ + n && skip_ == 0) {
      fade_after_ = 0;
      skip_ = count_ - target_;
      ++stats_.skips;
    }
  }
  const double step = 1.0 / fade_;
  for (unsigned i = 0; i < n; ++i) {
    if (state_ != State::PLAYING) {
      out[i] = 0;
      continue;
    }
    if (fade_after_ >= 0 && fade_after_-- == 0) gain_goal_ = 0;
    if (finishing_ && count_ == 0) gain_goal_ = 0;  // the last sample: fade the held level
    gain_ = gain_goal_ > gain_ ? std::min(gain_goal_, gain_ + step)
                               : std::max(gain_goal_, gain_ - step);
    out[i] = scaled(next_sample(), gain_);
    if (gain_ > 0 || gain_goal_ > 0) continue;
    // Faded out: skip what was too much and fade in again, or wait for the queue to fill.
    if (skip_ > 0) {
      const unsigned drop = std::min(skip_, count_);
      head_ = (head_ + drop) % ring_.size();
      count_ -= drop;
      skip_ = 0;
      gain_goal_ = 1;
      control_.restart(count_);
    } else {
      state_ = finishing_ ? State::ENDED : State::WAITING;
      ran_dry_ = true;
      hold_ = 0;
    }
  }
  after_pull(n);
}

void AudioStream::after_pull(unsigned n) {
  if (state_ != State::PLAYING) return;
  calm_ += n;
  if (calm_ < uint64_t{rate_} * CALM_S) return;
  calm_ = 0;
  target_ = std::max(base_target_, unsigned(target_ * SHRINK));
  stats_.target = target_;
}

double AudioStream::speed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return control_.speed();
}

void AudioStream::finish() {
  const std::lock_guard<std::mutex> lock(mutex_);
  finishing_ = true;
  // Ran dry before the end: the sound has faded out already, and its last moments alone
  // would come back as a blip.
  if (state_ == State::WAITING && (ran_dry_ || count_ == 0)) {
    state_ = State::ENDED;
    count_ = 0;
  }
}

void AudioStream::cut() {
  const std::lock_guard<std::mutex> lock(mutex_);
  finishing_ = true;
  if (state_ != State::PLAYING) {
    state_ = State::ENDED;
    count_ = 0;
    return;
  }
  gain_goal_ = 0;
  skip_ = static_cast<unsigned>(ring_.size());  // once faded, everything goes
}

bool AudioStream::silent() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return state_ == State::ENDED;
}

StreamStats AudioStream::stats() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

unsigned AudioStream::target() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return target_;
}

unsigned AudioStream::queued() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

void fade_samples(int16_t* samples, size_t n, bool in) {
  for (size_t i = 0; i < n; ++i) {
    const double gain = double(in ? i + 1 : n - i - 1) / double(n);
    samples[i] = scaled(samples[i], gain);
  }
}

}  // namespace pc
