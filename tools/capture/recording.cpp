#include "tools/capture/recording.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/files/display_image.h"
#include "platform/hosts/files/png_writer.h"
#include "platform/hosts/files/safe_output.h"

namespace {

// Samples in the WAV: exactly the run's frames.
uint64_t wav_length(long frames, const pc::Refresh& refresh) {
  return sample_index(refresh.dots(static_cast<uint64_t>(frames)));
}

// One dump record: video memory, DAC, start address and line compare (64,772 bytes).
void write_record(OutputFile& f) {
  f.write(pc::video(), 64000);
  for (const auto& e : pc::vga().dac) f.write(e.data(), 3);
  f.put16(pc::vga_start_address());
  f.put16(pc::vga_line_compare());
}

// PNGs are made during the run: a file is made and removed now to show that they can be.
bool can_make_files_in(const std::string& dir, std::string& error) {
  pc::SafeOutput probe;
  if (probe.open_in(dir, "triluxor-capture")) return true;
  error = "cannot write PNG files into " + dir + ": " + probe.error();
  return false;
}

}  // namespace

std::string png_name(long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
  return name;
}

bool Recording::open(const RecordingOptions& o, std::string& error) {
  o_ = o;
  if (!o_.png_dir.empty()) o_.png_dir = std::filesystem::absolute(o_.png_dir).string();
  progress_ = std::make_unique<Progress>(o.frames);
  auto failed = [&error](const std::string& why) {
    error = why;
    return false;
  };
  if (!o.dump.empty() && !dump_.open(o.dump)) return failed(dump_.error());
  if (!o_.png_dir.empty() && !can_make_files_in(o_.png_dir, error)) return false;
  if (!o.gif.empty()) {
    gif_ = std::make_unique<GifWriter>();
    if (!gif_->open(o.gif)) return failed(gif_->error());
  }
  if (!o.video.empty()) {
    video_ = std::make_unique<VideoWriter>();
    if (!video_->open(o.video, o.video_kind, o.scale, o.refresh, error)) return false;
  }
  if (!o.wav.empty()) {
    wav_ = std::make_unique<WavWriter>();
    if (!wav_->open(o.wav, wav_length(o.frames, o.refresh), pc::sound::RECORD_RATE,
                    pc::sound::END_FADE_SAMPLES))
      return failed(wav_->error());
  }
  return true;
}

void Recording::start_sound() {
  if (!video_ && !wav_) return;
  sound_.start();
  record_start_ = pc::clock_now();
}

bool Recording::fail(const std::string& error) {
  if (error_.empty()) error_ = error;
  return false;
}

bool Recording::frame(long frame) {
  frames_ = frame;
  progress_->update(frame);
  if (!error_.empty()) return false;
  if (dump_.ok() && !dump_.path().empty()) write_record(dump_);
  if (!dump_.ok()) return fail(dump_.error());
  record_pictures(frame);
  record_sound();
  return error_.empty();
}

void Recording::record_pictures(long frame) {
  const bool png = !o_.png_dir.empty() && frame % o_.every == 0;
  if (!png && !gif_ && !video_) return;
  std::vector<uint32_t> scanout(pc::SCREEN_W * pc::SCAN_LINES);
  pc::vga_scanout(scanout.data());
  const uint64_t gif_time = o_.refresh.dots(uint64_t(frame - o_.every));
  const bool gif = gif_ && frame % o_.every == 0 && gif_->wants(gif_time);
  const std::vector<uint8_t> picture = png || gif ? scale_scanout(scanout.data())
                                                  : std::vector<uint8_t>{};
  if (png) {
    const std::string path = o_.png_dir + "/" + png_name(frame);
    pc::SafeOutput out;
    if (!out.open(path) || !write_png(out, picture, DISPLAY_IMAGE_W, DISPLAY_IMAGE_H) ||
        !out.commit())
      fail("cannot write " + path + ": " + out.error());
  }
  if (video_) {
    if (frame == 1) {
      first_frame_time_ = pc::clock_now();
      sound_origin_ = sample_index(first_frame_time_) - sample_index(record_start_);
    }
    if (!video_->add_frame(scanout.data(), sound_, sound_origin_)) fail(video_->error());
  }
  if (gif) gif_->add_frame(picture, gif_time);
  if (gif_ && !gif_->ok()) fail(gif_->error());
}

// The WAV takes what has been recorded; what every file has taken is let go.
void Recording::record_sound() {
  uint64_t taken = sound_.end();
  if (wav_) {
    const uint64_t from = wav_->written();
    if (!wav_->add(sound_.from(from), sound_.end() - from)) fail(wav_->error());
    taken = std::min(taken, wav_->written());
  }
  if (video_) taken = std::min(taken, frames_ >= 1 ? sound_origin_ + video_->sound_written() : 0);
  sound_.drop_before(taken);
}

// The program may end before its last frame has been heard: time runs on past the end of the
// frames (and the output filter's delay) so that the sound of every frame is complete.
void Recording::play_past_the_end() {
  uint64_t end = 0;
  if (wav_) end = o_.refresh.dots(uint64_t(o_.frames));
  if (video_) end = std::max(end, first_frame_time_ + o_.refresh.dots(uint64_t(frames_)));
  pc::clock_advance_to(std::max(end, pc::clock_now()) + pc::DOT_CLOCK_HZ / 10);
  pc::sound::render_to(pc::clock_now());
}

bool Recording::finish(std::string& error) {
  progress_->finish(frames_);
  error = error_;
  // A run that failed leaves no file of it: what is not committed is removed.
  if (!error_.empty()) return false;
  if (!dump_.close()) fail(dump_.error());
  if (wav_ || video_) play_past_the_end();
  if (wav_) {
    record_sound();
    if (!wav_->finish()) fail(wav_->error());
  }
  const long gif_end = frames_ - frames_ % o_.every;
  if (gif_ && !gif_->finish(o_.refresh.dots(uint64_t(gif_end)))) fail(gif_->error());
  if (video_ && !video_->finish(sound_, sound_origin_)) fail(video_->error());
  if (error_.empty()) commit_all();
  error = error_;
  return error_.empty();
}

// Every file complete: each is put under its name.
void Recording::commit_all() {
  if (!dump_.commit()) fail(dump_.error());
  if (wav_ && !wav_->commit()) fail(wav_->error());
  if (gif_ && !gif_->commit()) fail(gif_->error());
  if (video_ && !video_->commit()) fail(video_->error());
}
