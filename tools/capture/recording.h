// The capture tool's recordings of a whole run: an animated GIF (--gif, every K-th frame),
// a lossless video with sound (--video), and the progress line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/capture/gif_writer.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_writer.h"

struct RecordingOptions {
  std::string gif, video;
  long every = 1, frames = 0;
  // The sound recorded since emulated time record_start (48,000 Hz), for the video.
  const std::vector<int16_t>* sound = nullptr;
  uint64_t record_start = 0;
};

class Recording {
 public:
  bool open(const RecordingOptions& o, std::string& error);
  // At the retrace that starts frame `frame` (counting from 1).
  void frame(long frame);
  // Closes the files; false (with the reason) if one could not be written.
  bool finish(std::string& error);

 private:
  void play_past_last_frame();

  RecordingOptions o_;
  std::unique_ptr<GifWriter> gif_;
  std::unique_ptr<VideoWriter> video_;
  std::unique_ptr<Progress> progress_;
  long frames_ = 0;
  uint64_t first_frame_time_ = 0;
  size_t sound_origin_ = 0;   // the sample at the first frame
  bool video_ok_ = true;
};
