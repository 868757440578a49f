// The capture tool's recordings of a whole run: the dump (--dump), PNGs (--png, every K-th
// frame), an animated GIF (--gif, every K-th frame), a video with sound (--video), the sound
// alone (--wav), and the progress line. Every file is opened before the run; the first
// failure ends the writing and is reported at the end. The files appear under their names
// only when the run has written them completely; a run that fails leaves none (PNGs already
// complete stay).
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

// The name of frame `frame`'s PNG in the --png folder.
std::string png_name(long frame);

class Recording {
 public:
  // Opens every file (and checks that PNGs can be made in png_dir); false with the reason.
  bool open(const RecordingOptions& o, std::string& error);
  // Right after power-on: the sound's sample 0.
  void start_sound();
  // At the retrace that starts frame `frame` (counting from 1); false once a file failed.
  bool frame(long frame);
  // Completes the files and puts them under their names; false (with the reason) if one
  // could not be written (a failure before the names are given leaves none).
  bool finish(std::string& error);

 private:
  bool fail(const std::string& error);
  void record_pictures(long frame);
  void record_sound();
  void play_past_the_end();
  void commit_all();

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
