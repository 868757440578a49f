// Writes 16-bit mono PCM samples as a RIFF WAVE file, as they come: the length is known
// before the first sample, so the header goes first and nothing is held back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/output_file.h"

class WavWriter {
 public:
  // The most samples a RIFF file can hold (its sizes are 32-bit).
  static constexpr uint64_t MAX_SAMPLES = (0xFFFFFFFFull - 36) / 2;

  // Writes the header of a file of `samples` samples (at most MAX_SAMPLES).
  bool open(const std::string& path, uint64_t samples, unsigned rate);
  // Appends samples, up to the length given at open; false once writing failed.
  bool add(const int16_t* samples, uint64_t n);
  uint64_t written() const { return written_; }
  uint64_t length() const { return length_; }
  // Fills what is missing with silence and closes the file.
  bool finish();
  const std::string& error() const { return file_.error(); }

 private:
  OutputFile file_;
  uint64_t length_ = 0, written_ = 0;
  std::vector<uint8_t> bytes_;  // the samples being written, little-endian
};
