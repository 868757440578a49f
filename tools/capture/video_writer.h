// A lossless recording: every refresh as FFV1 video of the 320 x 400 scan lines (pixels 5:3,
// so the picture is 4:3) at 70.086 frames a second, and the sound as 16-bit PCM at 48,000 Hz
// mono, in step with the pictures, in one Matroska file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VideoWriter {
 public:
  VideoWriter();
  ~VideoWriter();
  bool open(const std::string& path, std::string& error);
  // The next refresh (320 * 400 pixels, 0x00RRGGBB). sound[origin] is the sample of the first
  // refresh's moment; the sound recorded up to this refresh goes in first.
  bool add_frame(const uint32_t* scanout, const std::vector<int16_t>& sound, size_t origin);
  // The sound up to the end of the last frame (silence where the recording ends), then the
  // file's index; closes the file.
  bool finish(const std::vector<int16_t>& sound, size_t origin);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
