// A recording with sound, chosen by the file's extension (see video_kind.h):
//  .mkv  lossless: every refresh as FFV1 of the 320 x 400 scan lines (pixels 5:3, so the
//        picture is 4:3) and the sound as 16-bit PCM, in Matroska;
//  .mp4  H.264 and AAC, .webm VP9 and Opus: square pixels, every scan-line pixel a whole
//        block, at N x 320 by N x 240.
// Pictures come at the run's refresh rate (70.086 a second unless set), the sound at
// 48,000 Hz mono, in step with them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/hardware/refresh.h"
#include "tools/capture/recorded_sound.h"
#include "tools/capture/video_kind.h"

class VideoWriter {
 public:
  VideoWriter();
  ~VideoWriter();
  // Opens the file and its encoders for pictures at the given rate; false with the reason.
  bool open(const std::string& path, VideoKind kind, int scale, const pc::Refresh& refresh,
            std::string& error);
  // The next refresh (320 * 400 pixels, 0x00RRGGBB). Sample `origin` of the sound is the
  // first refresh's moment; the sound recorded up to this refresh goes in first.
  bool add_frame(const uint32_t* scanout, const RecordedSound& sound, uint64_t origin);
  // The sound taken so far, counted from origin: what the recording no longer needs.
  uint64_t sound_written() const;
  // The sound up to the end of the last frame (silence where the recording ends), then the
  // file's index; closes the file.
  bool finish(const RecordedSound& sound, uint64_t origin);
  // Puts the finished file under its name (until then it is written beside it).
  bool commit();
  // Why add_frame or finish failed, naming the file.
  std::string error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::string output_error_;  // why the file itself could not be written, if it could not
};
