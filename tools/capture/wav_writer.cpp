/*
 * Streams samples to disk behind a header that already states the final length, so open comes
 * first, then add as often as needed, then finish. What add gets before the fade's start goes
 * straight to the file and the rest waits in tail_. finish pads with silence through add, then
 * fades and writes that tail.
 */
#include "tools/capture/wav_writer.h"

#include <algorithm>
#include <vector>

#include "platform/hosts/realtime/audio_stream.h"

bool WavWriter::open(const std::string& path, uint64_t samples, unsigned rate, uint64_t fade) {
  length_ = samples;
  fade_start_ = samples - std::min(samples, fade);
  if (!file_.open(path)) return false;
  const uint32_t bytes = static_cast<uint32_t>(samples * 2);
  file_.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 44 header bytes less 8 is 36.
  file_.put32(36 + bytes);
  file_.write("WAVEfmt ", 8);
  file_.put32(16);
  file_.put16(1);  // PCM
  file_.put16(1);  // mono
  file_.put32(rate);
  file_.put32(rate * 2);  // bytes per second
  file_.put16(2);         // bytes per frame
  file_.put16(16);        // bits per sample
  file_.write("data", 4);
  return file_.put32(bytes);
}

bool WavWriter::write(const int16_t* samples, uint64_t n) {
  bytes_.resize(2 * n);  // keeps its room: a long run allocates nothing per frame
  for (uint64_t i = 0; i < n; ++i) {
    const auto u = static_cast<uint16_t>(samples[i]);
    bytes_[2 * i] = static_cast<uint8_t>(u);
    bytes_[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return file_.write(bytes_.data(), bytes_.size());
}

bool WavWriter::add(const int16_t* samples, uint64_t n) {
  n = std::min(n, length_ - written_);
  // With fade_start_ 100, written_ 90 and n 30, 10 samples go out now and 20 wait.
  const uint64_t now = written_ < fade_start_ ? std::min(n, fade_start_ - written_) : 0;
  tail_.insert(tail_.end(), samples + now, samples + n);
  written_ += n;
  return write(samples, now);
}

bool WavWriter::finish() {
  const std::vector<int16_t> silence(4096, 0);
  while (written_ < length_ && file_.ok()) add(silence.data(), silence.size());
  pc::fade_samples(tail_.data(), tail_.size(), false);
  write(tail_.data(), tail_.size());
  return file_.close();
}
