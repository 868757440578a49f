/*
 * Attaches a sample buffer to the sound recorder until the object is destroyed, and trims its
 * front on request.
 */
#include "tools/capture/recorded_sound.h"

#include <algorithm>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"

uint64_t sample_index(uint64_t t_dots) { return pc::dots_as_count(t_dots, pc::sound::RECORD_RATE); }

RecordedSound::~RecordedSound() {
  if (started_) pc::sound::record_into(nullptr);
}

void RecordedSound::start() {
  pc::sound::record_into(&samples_);
  started_ = true;
}

void RecordedSound::drop_before(uint64_t i) {
  if (i <= base_) return;
  // Limited to what is held: with base_ 100 and 50 samples, drop_before(200) moves base_ to 150.
  const uint64_t n = std::min<uint64_t>(i - base_, samples_.size());
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(n));
  base_ += n;
}
