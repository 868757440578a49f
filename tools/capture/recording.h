// The capture tool's recordings of a whole run: the dump (--dump), PNGs (--png, every K-th
// frame), an animated GIF (--gif, every K-th frame), a video with sound (--video), the sound
// alone (--wav), and the progress line. Every file is opened before the run; the first
// failure ends the writing and is reported at the end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/hardware/refresh.h"
#include "tools/capture/gif_writer.h"
#include "tools/capture/output_file.h"
#include "tools/capture/progress.h"
#include "tools/capture/recorded_sound.h"
#include "tools/capture/video_kind.h"
#include "tools/capture/video_writer.h"
#include "tools/capture/wav_writer.h"

struct RecordingOptions {
  std::string dump, png_dir, gif, video, wav;  // empty: not recorded
  VideoKind video_kind = VideoKind::Lossless;
  int scale = VIDEO_SCALE_DEFAULT;
  long every = 1, frames = 0;
  pc::Refresh refresh;  // the run's VGA rate, which times the frames in every file
};

class Recording {
 public:
  // Opens every file (and checks that PNGs can be made in png_dir); false with the reason.
  bool open(const RecordingOptions& o, std::string& error);
  // Right after power-on: the sound's sample 0.
  void start_sound();
  // At the retrace that starts frame `frame` (counting from 1); false once a file failed.
  bool frame(long frame);
  // Completes and closes the files; false (with the reason) if one could not be written.
  bool finish(std::string& error);

 private:
  bool fail(const std::string& error);
  void record_pictures(long frame);
  void record_sound();
  void play_past_the_end();

  RecordingOptions o_;
  OutputFile dump_;
  std::unique_ptr<GifWriter> gif_;
  std::unique_ptr<VideoWriter> video_;
  std::unique_ptr<WavWriter> wav_;
  std::unique_ptr<Progress> progress_;
  RecordedSound sound_;
  long frames_ = 0;
  uint64_t record_start_ = 0;
  uint64_t first_frame_time_ = 0;
  uint64_t sound_origin_ = 0;  // the sample at the first frame
  std::string error_;          // the first failure
};
