// Writes 16-bit mono PCM samples as a RIFF WAVE file, as they come: the length is known
// before the first sample, so the header goes first and only the samples of the end's fade
// are held back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/output_file.h"

class WavWriter {
 public:
  // The most samples a RIFF file can hold (its sizes are 32-bit).
  static constexpr uint64_t MAX_SAMPLES = (0xFFFFFFFFull - 36) / 2;

  // Writes the header of a file of `samples` samples (at most MAX_SAMPLES), whose last
  // `fade` samples fade out to silence.
  bool open(const std::string& path, uint64_t samples, unsigned rate, uint64_t fade);
  // Appends samples, up to the length given at open; false once writing failed.
  bool add(const int16_t* samples, uint64_t n);
  uint64_t written() const { return written_; }
  uint64_t length() const { return length_; }
  // Fills what is missing with silence, fades the end and closes the file.
  bool finish();
  // Puts the finished file under its name.
  bool commit() { return file_.commit(); }
  const std::string& error() const { return file_.error(); }

 private:
  bool write(const int16_t* samples, uint64_t n);

  OutputFile file_;
  uint64_t length_ = 0, written_ = 0;  // written_ counts the held-back tail too
  uint64_t fade_start_ = 0;            // the first sample of the fade
  std::vector<int16_t> tail_;          // the samples from fade_start_ on
  std::vector<uint8_t> bytes_;         // the samples being written, little-endian
};
