/*
 * Encodes a run's pictures and sound into one Matroska, MP4 or WebM file through FFmpeg's
 * libraries. open() sets up encoders and streams, then the file and its header; each add_frame()
 * writes the sound due before its picture, then the picture; finish() drains the encoders and
 * writes the trailer, and commit() comes last. Pictures are timed by frame number and sound by
 * sample number, both counted from the first frame, which keeps them in step. The caller holds the
 * recorded sound and may drop only what sound_written() reports as taken.
 */
#include "tools/capture/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/files/safe_output.h"
#include "tools/capture/video_picture.h"

namespace {

// Must equal the rate behind sample_index(), because sample numbers serve directly as time stamps.
constexpr int SAMPLE_RATE = 48000;
constexpr AVRational SAMPLE_TIME = {1, SAMPLE_RATE};
// A fixed number of encoder threads: the same arguments give the same bytes on any machine.
constexpr int LOSSY_THREADS = 4;

// One refresh, num / den dots of 1/25,175,000 s, in lowest terms (1796/125875 at 70.086 Hz).
// Every rate of whole thousandths of a hertz is exact; false for another one.
bool frame_time_of(const pc::Refresh& refresh, AVRational& time) {
  // av_reduce returns 1 only for an exact result. A rounded frame time would let the pictures
  // drift from the sound over a long run.
  return av_reduce(&time.num, &time.den, static_cast<int64_t>(refresh.num),
                   static_cast<int64_t>(refresh.den * pc::DOT_CLOCK_HZ), INT32_MAX) == 1;
}

struct LossyCodecs {
  const char* muxer;
  const char* video;
  const char* audio;
  int64_t audio_bit_rate;
};

LossyCodecs lossy_codecs(VideoKind kind) {
  // Every kind but H264 falls through to WebM, so a new kind needs its own case here and in
  // tune().
  if (kind == VideoKind::H264) return {"mp4", "libx264", "aac", 128000};
  return {"webm", "libvpx-vp9", "libopus", 96000};
}

// Quality settings: sharp edges and flat colours, at a speed a long capture can bear.
void tune(AVCodecContext* encoder, VideoKind kind) {
  if (kind == VideoKind::H264) {
    av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    av_opt_set(encoder->priv_data, "tune", "animation", 0);
    av_opt_set(encoder->priv_data, "crf", "18", 0);
  } else {
    encoder->bit_rate = 0;  // constant quality
    av_opt_set(encoder->priv_data, "crf", "24", 0);
    // The real-time mode: five times faster than "good" here, for files a quarter larger.
    av_opt_set(encoder->priv_data, "deadline", "realtime", 0);
    av_opt_set(encoder->priv_data, "cpu-used", "8", 0);
    av_opt_set(encoder->priv_data, "row-mt", "1", 0);
  }
}

std::string av_error(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// Owns all the libav objects of one file and the running counts. frames and samples are what has
// been taken from the caller so far; sound_sent and sound_pending split the encoded kinds' samples
// into those sent to the encoder and those waiting in sound_frame.
struct VideoWriter::Impl {
  VideoKind kind = VideoKind::Lossless;
  pc::Refresh refresh;
  AVRational frame_time = {1, 1};
  int frames_a_second = 1;  // rounded, for the key frames
  AVFormatContext* format = nullptr;
  AVCodecContext* encoder = nullptr;
  AVCodecContext* sound_encoder = nullptr;  // none: PCM packets
  AVStream* video = nullptr;
  AVStream* audio = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* sound_frame = nullptr;
  AVPacket* packet = nullptr;
  int64_t frames = 0, samples = 0;
  int64_t sound_pending = 0, sound_sent = 0;  // samples in sound_frame, samples encoded
  int failure = 0;                            // the first error libav reported
  pc::SafeOutput out;                         // the file, written beside its final name

  // The free functions accept null, so an open() that stopped halfway is cleaned up the same way.
  // The I/O context is closed before the format context that points to it, and out, as a member,
  // is destroyed only after this body has run.
  ~Impl() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    av_frame_free(&sound_frame);
    avcodec_free_context(&encoder);
    avcodec_free_context(&sound_encoder);
    if (format) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // Keeps the first error, since later ones are often only its consequences.
  bool check(int r) {
    if (r < 0 && failure == 0) failure = r;
    return r >= 0;
  }

  void common_settings(AVCodecContext* c) {
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    // Some containers keep the codec headers in the file header instead of in the packets. The
    // encoder must know this before avcodec_open2, and format must already exist.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }

  bool add_video_stream() {
    if (!(video = avformat_new_stream(format, nullptr))) return false;
    // Runs after avcodec_open2, so that the header data the encoder made is copied too.
    if (avcodec_parameters_from_context(video->codecpar, encoder) < 0) return false;
    video->time_base = frame_time;
    video->avg_frame_rate = encoder->framerate;
    video->sample_aspect_ratio = encoder->sample_aspect_ratio;
    frame = av_frame_alloc();
    if (!frame) return false;
    frame->format = encoder->pix_fmt;
    frame->width = encoder->width;
    frame->height = encoder->height;
    // The buffer is sized from the format, width and height set above.
    return av_frame_get_buffer(frame, 0) >= 0;
  }

  bool open_video() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (!codec || !(encoder = avcodec_alloc_context3(codec))) return false;
    encoder->width = pc::SCREEN_W;
    encoder->height = pc::SCAN_LINES;
    encoder->pix_fmt = AV_PIX_FMT_0RGB32;  // 0x00RRGGBB words
    // 320 x 400 pixels of shape 5:3 show as 4:3: 320 * 5 / 3 = 533.3, and 533.3 / 400 = 1.333.
    encoder->sample_aspect_ratio = {5, 3};
    encoder->time_base = frame_time;
    encoder->framerate = av_inv_q(frame_time);
    encoder->gop_size = frames_a_second;  // a key frame each second, for seeking
    encoder->level = 3;
    encoder->thread_count = 1;
    common_settings(encoder);
    if (avcodec_open2(encoder, codec, nullptr) < 0) return false;
    return add_video_stream();
  }

  bool open_lossy_video(const char* name, int scale) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec || !(encoder = avcodec_alloc_context3(codec))) return false;
    encoder->width = scale * pc::SCREEN_W;
    // With scale 5 this is 1600 x 1200, three rows to a scan line; scale must be a multiple of 5
    // for the rows to divide evenly.
    encoder->height = scale * 240;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->sample_aspect_ratio = {1, 1};
    encoder->color_range = AVCOL_RANGE_MPEG;
    encoder->colorspace = AVCOL_SPC_BT709;
    encoder->color_primaries = AVCOL_PRI_BT709;
    encoder->color_trc = AVCOL_TRC_BT709;
    encoder->time_base = frame_time;
    encoder->framerate = av_inv_q(frame_time);
    encoder->gop_size = 2 * frames_a_second;  // a key frame every two seconds, for seeking
    encoder->thread_count = LOSSY_THREADS;
    common_settings(encoder);
    tune(encoder, kind);
    if (avcodec_open2(encoder, codec, nullptr) < 0) return false;
    return add_video_stream();
  }

  bool open_audio() {
    if (!(audio = avformat_new_stream(format, nullptr))) return false;
    // No encoder fills in these parameters, because write_sound() makes the PCM packets itself.
    // One 16-bit mono sample is a block of 2 bytes.
    AVCodecParameters* p = audio->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_CODEC_ID_PCM_S16LE;
    p->format = AV_SAMPLE_FMT_S16;
    p->sample_rate = SAMPLE_RATE;
    av_channel_layout_default(&p->ch_layout, 1);
    p->bits_per_coded_sample = 16;
    p->block_align = 2;
    audio->time_base = SAMPLE_TIME;
    return true;
  }

  bool open_audio_encoder(const char* name, int64_t bit_rate) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec || !codec->sample_fmts || !(sound_encoder = avcodec_alloc_context3(codec)))
      return false;
    AVCodecContext* c = sound_encoder;
    // The codec's first listed format is used, and only the three that encode_sample() can fill
    // are accepted. With one channel, planar and packed float have the same layout in data[0].
    c->sample_fmt = codec->sample_fmts[0];
    if (c->sample_fmt != AV_SAMPLE_FMT_S16 && c->sample_fmt != AV_SAMPLE_FMT_FLT &&
        c->sample_fmt != AV_SAMPLE_FMT_FLTP)
      return false;
    c->sample_rate = SAMPLE_RATE;
    av_channel_layout_default(&c->ch_layout, 1);
    c->bit_rate = bit_rate;
    c->time_base = SAMPLE_TIME;
    c->thread_count = 1;
    common_settings(c);
    if (avcodec_open2(c, codec, nullptr) < 0) return false;
    if (!(audio = avformat_new_stream(format, nullptr))) return false;
    if (avcodec_parameters_from_context(audio->codecpar, c) < 0) return false;
    audio->time_base = SAMPLE_TIME;
    if (!(sound_frame = av_frame_alloc())) return false;
    sound_frame->format = c->sample_fmt;
    // A frame_size of 0 means the codec takes any length; blocks are then 48000 / 50 = 960
    // samples, or 20 ms.
    sound_frame->nb_samples = c->frame_size > 0 ? c->frame_size : SAMPLE_RATE / 50;
    sound_frame->sample_rate = SAMPLE_RATE;
    if (av_channel_layout_copy(&sound_frame->ch_layout, &c->ch_layout) < 0) return false;
    return av_frame_get_buffer(sound_frame, 0) >= 0;
  }

  // The muxer sets each stream's own time base when it writes the header.
  bool write_packet(AVStream* stream, AVRational from) {
    // Packets arrive in the encoder's units and must leave in the stream's. With Matroska's
    // milliseconds, frame 70 at 1796/125875 s a frame is stamped 999.
    av_packet_rescale_ts(packet, from, stream->time_base);
    packet->stream_index = stream->index;
    // The call takes over the packet's data and leaves the packet blank, so the one packet serves
    // for all.
    return check(av_interleaved_write_frame(format, packet));
  }

  // Sends a frame (or the end, with nullptr) and writes what the encoder gives back.
  bool encode(AVCodecContext* c, AVStream* stream, const AVFrame* f) {
    if (!check(avcodec_send_frame(c, f))) return false;
    for (;;) {
      const int r = avcodec_receive_packet(c, packet);
      // Neither code is a failure: EAGAIN means the encoder wants more input, and EOF follows the
      // nullptr that ends the stream. Emptying the encoder each time leaves it ready to accept the
      // next frame.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (!check(r) || !write_packet(stream, c->time_base)) return false;
    }
  }

  bool send_sound_frame() {
    // The time stamp is the number of samples sent before this frame: 0, 1024, 2048 for frames of
    // 1024.
    sound_frame->pts = sound_sent;
    sound_sent += sound_pending;
    sound_pending = 0;
    return encode(sound_encoder, audio, sound_frame);
  }

  bool encode_sample(int16_t s) {
    // The encoder may still hold a reference to the last buffer, so a new frame's first sample
    // makes sure that the buffer can be written.
    if (sound_pending == 0 && !check(av_frame_make_writable(sound_frame))) return false;
    const int64_t i = sound_pending++;
    if (sound_encoder->sample_fmt == AV_SAMPLE_FMT_S16)
      reinterpret_cast<int16_t*>(sound_frame->data[0])[i] = s;
    else reinterpret_cast<float*>(sound_frame->data[0])[i] = static_cast<float>(s) / 32768.0f;
    return sound_pending < sound_frame->nb_samples || send_sound_frame();
  }

  // The rest of the sound, the last frame filled with silence unless the codec takes a
  // short one; then the encoder's end.
  bool finish_sound() {
    if (sound_pending > 0) {
      // For a codec that takes a short frame, the length shrinks to what is pending and the loop
      // below does not run. Otherwise, with 300 of 1024 samples pending, 724 zeros follow, and the
      // last of them sends the frame from encode_sample().
      if (sound_encoder->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)
        sound_frame->nb_samples = static_cast<int>(sound_pending);
      while (sound_pending > 0 && sound_pending < sound_frame->nb_samples)
        if (!encode_sample(0)) return false;
      if (sound_pending > 0 && !send_sound_frame()) return false;
    }
    return encode(sound_encoder, audio, nullptr);
  }

  // The sound's sample i (counted from origin), silence where the recording ends. The last
  // block, up to `until`, fades out over the recording's last samples, as the desktop output
  // ends.
  static int16_t sample(const RecordedSound& sound, uint64_t origin, int64_t i, int64_t until,
                        bool last) {
    const int16_t s = sound.at(origin + static_cast<uint64_t>(i));
    const int64_t left = until - i;
    if (!last || left > pc::sound::END_FADE_SAMPLES) return s;
    // The gain falls in a straight line to nothing: the last sample has left = 1, so its factor is
    // 0.
    return static_cast<int16_t>(std::lround(s * double(left - 1) / pc::sound::END_FADE_SAMPLES));
  }

  // Sound up to sample `until` (counted from origin); `last` for the recording's end.
  bool write_sound(const RecordedSound& sound, uint64_t origin, int64_t until, bool last) {
    // until is an absolute position, not a length, so a call that asks for no more than was
    // already written does nothing.
    const int64_t n = until - samples;
    if (n <= 0) return true;
    if (sound_encoder) {
      for (int64_t i = 0; i < n; ++i)
        if (!encode_sample(sample(sound, origin, samples + i, until, last))) return false;
      samples = until;
      return true;
    }
    if (!check(av_new_packet(packet, static_cast<int>(n * 2)))) return false;
    for (int64_t i = 0; i < n; ++i) {
      const int16_t s = sample(sound, origin, samples + i, until, last);
      const uint16_t u = static_cast<uint16_t>(s);
      // The format is little-endian on any host: -2 is 0xFFFE and is stored as FE FF.
      packet->data[2 * i] = static_cast<uint8_t>(u);
      packet->data[2 * i + 1] = static_cast<uint8_t>(u >> 8);
    }
    packet->pts = packet->dts = samples;
    packet->duration = n;
    samples = until;
    return write_packet(audio, SAMPLE_TIME);
  }

  void fill_picture(const uint32_t* scanout) {
    if (kind == VideoKind::Lossless) {
      for (int y = 0; y < pc::SCAN_LINES; ++y)
        std::memcpy(frame->data[0] + y * frame->linesize[0], scanout + y * pc::SCREEN_W,
                    pc::SCREEN_W * sizeof(uint32_t));
      return;
    }
    scanout_to_yuv420(scanout, {{frame->data[0], frame->data[1], frame->data[2]},
                                {frame->linesize[0], frame->linesize[1], frame->linesize[2]},
                                frame->width,
                                frame->height});
  }

  // Samples from the first refresh to the start of refresh number `n` (counting from 0).
  int64_t samples_before(int64_t n) const {
    // Computed from the whole time rather than by adding rounded frame lengths, so errors do not
    // build up. At 70.086 Hz a frame is about 684.87 samples: the first refresh ends at 684 and
    // the second at 1369.
    return static_cast<int64_t>(sample_index(refresh.dots(static_cast<uint64_t>(n))));
  }

  bool open_streams(int scale) {
    if (kind == VideoKind::Lossless) return open_video() && open_audio();
    const LossyCodecs codecs = lossy_codecs(kind);
    return open_lossy_video(codecs.video, scale) &&
           open_audio_encoder(codecs.audio, codecs.audio_bit_rate);
  }
};

VideoWriter::VideoWriter() = default;
// Defined here, where Impl is a complete type, as its unique_ptr needs to delete it.
VideoWriter::~VideoWriter() = default;

bool VideoWriter::open(const std::string& path, VideoKind kind, int scale,
                       const pc::Refresh& refresh, std::string& error) {
  // This setting applies to libav in the whole process, not to this writer alone.
  av_log_set_level(AV_LOG_ERROR);
  impl_ = std::make_unique<Impl>();
  Impl& v = *impl_;
  v.kind = kind;
  v.refresh = refresh;
  v.frames_a_second = static_cast<int>(std::lround(refresh.hz()));
  path_ = path;
  if (!frame_time_of(refresh, v.frame_time)) {
    error = "cannot write " + path + ": a refresh rate no frame rate can say";
    return false;
  }
  const char* muxer = kind == VideoKind::Lossless ? "matroska" : lossy_codecs(kind).muxer;
  // Set in advance so that the bare returns below have a message. It stays set on success too, so
  // only the return value tells the outcome.
  error = "cannot write " + path;
  if (avformat_alloc_output_context2(&v.format, nullptr, muxer, path.c_str()) < 0) return false;
  v.format->flags |= AVFMT_FLAG_BITEXACT;  // no dates, no random ids: same input, same bytes
  if (!(v.packet = av_packet_alloc())) return false;
  // The streams must exist before the header is written. Doing this before the file is opened also
  // means that a missing encoder creates no file.
  if (!v.open_streams(scale)) {
    error = "cannot set up the video encoders for " + path;
    return false;
  }
  if (!v.out.open(path)) {
    error += ": " + v.out.error();
    return false;
  }
  // libav writes through its own handle to the path that out provides; out keeps charge of the
  // final name.
  if (const int r = avio_open(&v.format->pb, v.out.writing_path().c_str(), AVIO_FLAG_WRITE);
      r < 0) {
    error += ": " + av_error(r);
    return false;
  }
  if (const int r = avformat_write_header(v.format, nullptr); r < 0) {
    error += ": " + av_error(r);
    return false;
  }
  return true;
}

bool VideoWriter::add_frame(const uint32_t* scanout, const RecordedSound& sound, uint64_t origin) {
  Impl& v = *impl_;
  // The recording trails emulated time by its filter's delay: what is missing comes later.
  const int64_t recorded = sound.end() > origin ? static_cast<int64_t>(sound.end() - origin) : 0;
  // Before picture n the sound is brought up to that picture's start, or as far as it is recorded.
  // The first picture therefore has no sound before it.
  if (!v.write_sound(sound, origin, std::min(v.samples_before(v.frames), recorded), false))
    return false;
  if (!v.check(av_frame_make_writable(v.frame))) return false;
  v.fill_picture(scanout);
  // One unit of the encoder's time base is one refresh, so the frame number is the time stamp.
  v.frame->pts = v.frames++;
  return v.encode(v.encoder, v.video, v.frame);
}

uint64_t VideoWriter::sound_written() const { return static_cast<uint64_t>(impl_->samples); }

bool VideoWriter::finish(const RecordedSound& sound, uint64_t origin) {
  Impl& v = *impl_;
  // The sound is completed up to the end of the last picture, and the trailer comes after both
  // encoders have given up their last packets. The chain stops at the first failure.
  bool ok = v.encode(v.encoder, v.video, nullptr) &&
            v.write_sound(sound, origin, v.samples_before(v.frames), true) &&
            (!v.sound_encoder || v.finish_sound()) && v.check(av_write_trailer(v.format));
  // A failed write can stay recorded in the I/O context without any earlier call returning it.
  // check() stores the code, and the result is false in every case.
  if (v.format->pb && v.format->pb->error < 0) ok = v.check(v.format->pb->error) && false;
  // Closed even after a failure, and before out.close(), so that libav's buffered bytes are
  // written first. The pointer becomes null, which keeps the destructor from closing it again.
  const bool closed = v.check(avio_closep(&v.format->pb));
  if (!v.out.close()) output_error_ = v.out.error();
  return ok && closed && output_error_.empty();
}

bool VideoWriter::commit() {
  if (impl_->out.commit()) return true;
  output_error_ = impl_->out.error();
  return false;
}

std::string VideoWriter::error() const {
  if (!output_error_.empty()) return "cannot write " + path_ + ": " + output_error_;
  // Some failures, such as a failed allocation during open(), leave no libav code; the general I/O
  // error stands in for them.
  const int failure = impl_ && impl_->failure ? impl_->failure : AVERROR(EIO);
  return "cannot write " + path_ + ": " + av_error(failure);
}
