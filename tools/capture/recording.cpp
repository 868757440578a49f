#include "tools/capture/recording.h"

#include <algorithm>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/display_image.h"

namespace {

uint64_t sample_index(uint64_t t_dots) { return t_dots * 48000 / pc::DOT_CLOCK_HZ; }

}  // namespace

bool Recording::open(const RecordingOptions& o, std::string& error) {
  o_ = o;
  progress_ = std::make_unique<Progress>(o.frames);
  if (!o.gif.empty()) {
    if (o.every > o.frames) {
      error = "--gif needs --every K no greater than --frames N";
      return false;
    }
    gif_ = std::make_unique<GifWriter>(o.gif);
    if (!gif_->ok()) {
      error = "cannot write the GIF file " + o.gif;
      return false;
    }
  }
  if (!o.video.empty()) {
    video_ = std::make_unique<VideoWriter>();
    if (!video_->open(o.video, error)) return false;
  }
  return true;
}

void Recording::frame(long frame) {
  frames_ = frame;
  progress_->update(frame);
  if (!gif_ && !video_) return;
  std::vector<uint32_t> scanout(pc::SCREEN_W * pc::SCAN_LINES);
  pc::vga_scanout(scanout.data());
  if (video_ && video_ok_) {
    if (frame == 1) {
      first_frame_time_ = pc::clock_now();
      sound_origin_ = sample_index(first_frame_time_) - sample_index(o_.record_start);
    }
    video_ok_ = video_->add_frame(scanout.data(), *o_.sound, sound_origin_);
  }
  const uint64_t gif_time = uint64_t(frame - o_.every) * pc::DOTS_PER_FRAME;
  if (gif_ && frame % o_.every == 0 && gif_->wants(gif_time))
    gif_->add_frame(scale_scanout(scanout.data()), gif_time);
}

// The program may end before its last frame has been heard: time runs on past that frame's end
// (and the output filter's delay) so that the video's sound is complete.
void Recording::play_past_last_frame() {
  const uint64_t end = first_frame_time_ + uint64_t(frames_) * pc::DOTS_PER_FRAME;
  pc::clock_advance_to(std::max(end, pc::clock_now()) + pc::DOT_CLOCK_HZ / 10);
  pc::sound::render_to(pc::clock_now());
}

bool Recording::finish(std::string& error) {
  progress_->finish(frames_);
  const long gif_end = frames_ - frames_ % o_.every;
  if (gif_ && !gif_->finish(uint64_t(gif_end) * pc::DOTS_PER_FRAME)) {
    error = "cannot write the GIF file " + o_.gif;
    return false;
  }
  if (video_) play_past_last_frame();
  if (video_ && !(video_->finish(*o_.sound, sound_origin_) && video_ok_)) {
    error = "cannot write the video file " + o_.video;
    return false;
  }
  return true;
}
