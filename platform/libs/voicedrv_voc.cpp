#include "platform/libs/voicedrv_voc.h"

#include "platform/hardware/clock.h"

namespace pc::voicedrv {

namespace {

enum BlockType : uint8_t {
  TERMINATOR = 0,
  SOUND = 1,
  CONTINUATION = 2,
  SILENCE = 3,
  MARKER = 4,
  TEXT = 5,
  REPEAT_START = 6,
  REPEAT_END = 7,
  EXTENDED = 8,
  SOUND_NEW = 9,
};
constexpr uint16_t CODEC_PCM8 = 0, CODEC_PCM16 = 4;
constexpr uint16_t REPEAT_FOREVER = 0xFFFF;

uint16_t le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return le16(b, at) | uint32_t{le16(b, at + 2)} << 16;
}
constexpr uint32_t MAX_RATE = 48000;

// Rate of a one-byte time constant: one sample every 256 - tc microseconds.
uint32_t rate_of_time_constant(uint8_t tc) { return 1000000u / (256u - tc); }

}  // namespace

uint64_t VocPlayer::Run::time_of(size_t frame) const {
  return t0 + count_as_dots(frame, format.rate);
}

uint8_t VocPlayer::Run::level(size_t frame) const {
  if (data.empty()) return 0x80;
  const size_t width = format.wide ? 2 : 1;
  const size_t at = frame * format.channels * width;
  int32_t sum = 0;
  for (size_t c = 0; c < format.channels; ++c) {
    const size_t i = at + c * width;
    sum += format.wide ? static_cast<int16_t>(le16(data, i)) : data[i] - 0x80;
  }
  const int32_t mean = sum / format.channels;
  return static_cast<uint8_t>((format.wide ? mean >> 8 : mean) + 0x80);
}

void VocPlayer::start(std::span<const uint8_t> blocks, uint64_t t0) {
  *this = VocPlayer{};
  blocks_ = blocks;
  t_ = t0;
  run_.t0 = t0;
  playing_ = true;
}

bool VocPlayer::run_to(uint64_t now, const LevelSink& sink) {
  while (playing_) {
    for (; run_.next < run_.frames; ++run_.next) {
      const uint64_t t = run_.time_of(run_.next);
      if (t > now) return true;
      sink(t, run_.level(run_.next));
    }
    const uint64_t end = run_.time_of(run_.frames);
    if (end > now) return true;
    t_ = end;
    run_ = Run{};
    run_.t0 = t_;
    playing_ = next_block();
  }
  return false;
}

// Reads the block at pos_ and sets up what it plays; false ends the output.
bool VocPlayer::next_block() {
  const size_t left = blocks_.size() - pos_;
  if (left == 0 || blocks_[pos_] == TERMINATOR || left < 4) return false;
  const uint8_t type = blocks_[pos_];
  const uint32_t len = le16(blocks_, pos_ + 1) | uint32_t{blocks_[pos_ + 3]} << 16;
  if (len > left - 4) return false;
  const auto body = blocks_.subspan(pos_ + 4, len);
  pos_ += 4 + len;
  switch (type) {
    case SOUND:
    case CONTINUATION:
    case SOUND_NEW: return sound_block(type, body);
    case SILENCE:
      if (len < 3) return false;
      start_silence(body);
      return true;
    case MARKER:
    case TEXT: return true;
    case REPEAT_START:
      if (len < 2) return false;
      repeat_start(body);
      return true;
    case REPEAT_END: return repeat_end();
    case EXTENDED: return extended_block(body);
    default: return false;
  }
}

bool VocPlayer::sound_block(uint8_t type, std::span<const uint8_t> body) {
  if (type == CONTINUATION) return format_.rate != 0 && start_sound(body, format_);
  if (type == SOUND) {
    if (body.size() < 2) return false;
    Format f{rate_of_time_constant(body[0])};
    if (extended_pending_) f = extended_;
    else if (body[1] != CODEC_PCM8) return false;
    extended_pending_ = false;
    return start_sound(body.subspan(2), f);
  }
  if (body.size() < 12) return false;
  const uint8_t bits = body[4], channels = body[5];
  const uint16_t codec = le16(body, 6);
  const bool pcm8 = codec == CODEC_PCM8 && bits == 8, pcm16 = codec == CODEC_PCM16 && bits == 16;
  if (!(pcm8 || pcm16) || channels < 1 || channels > 2) return false;
  return start_sound(body.subspan(12), Format{le32(body, 0), channels, pcm16});
}

bool VocPlayer::start_sound(std::span<const uint8_t> samples, const Format& f) {
  // Departure: the card plays at most 48,000 samples a second; a faster claim is no sound it
  // can play (and would cost millions of output levels per second of emulated time), so the
  // block plays nothing.
  if (f.rate == 0 || f.rate > MAX_RATE) return false;
  format_ = f;
  run_.data = samples;
  run_.frames = samples.size() / (f.channels * (f.wide ? 2u : 1u));
  run_.format = f;
  return true;
}

void VocPlayer::start_silence(std::span<const uint8_t> body) {
  run_.frames = size_t{le16(body, 0)} + 1;
  run_.format = Format{rate_of_time_constant(body[2])};
}

// Time constant 65536 - 256,000,000 / (channels * rate), then packing and mode.
bool VocPlayer::extended_block(std::span<const uint8_t> body) {
  if (body.size() < 4 || body[2] != CODEC_PCM8 || body[3] > 1) return false;
  const uint32_t divisor = 65536u - le16(body, 0);
  const uint8_t channels = static_cast<uint8_t>(body[3] + 1);
  const uint32_t per = divisor * channels;
  extended_ = Format{(256000000u + per / 2) / per, channels, false};
  extended_pending_ = true;
  return true;
}

// The section up to the repeat end plays count + 1 times, or for ever.
void VocPlayer::repeat_start(std::span<const uint8_t> body) {
  const uint16_t count = le16(body, 0);
  repeat_pos_ = pos_;
  repeat_endless_ = count == REPEAT_FOREVER;
  repeats_left_ = count;
  repeating_ = true;
  repeat_t_ = t_;
}

bool VocPlayer::repeat_end() {
  // Departure: a pass that takes no time would repeat for ever within one instant, a hang;
  // it ends the repeat instead.
  if (!repeating_ || t_ == repeat_t_ || (!repeat_endless_ && repeats_left_ == 0)) {
    repeating_ = false;
    return true;
  }
  if (!repeat_endless_) --repeats_left_;
  pos_ = repeat_pos_;
  repeat_t_ = t_;
  return true;
}

}  // namespace pc::voicedrv
