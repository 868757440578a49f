#include "tools/capture/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/vga.h"

namespace {

constexpr int SAMPLE_RATE = 48000;
constexpr AVRational SAMPLE_TIME = {1, SAMPLE_RATE};
// One refresh, 800 x 449 dots of 1/25,175,000 s, in lowest terms.
constexpr AVRational FRAME_TIME = {1796, 125875};
static_assert(pc::DOTS_PER_FRAME * 125875 == pc::DOT_CLOCK_HZ * 1796);

// Samples from the first refresh to the start of refresh number `frames` (counting from 0).
int64_t samples_before(int64_t frames) {
  return static_cast<int64_t>(static_cast<uint64_t>(frames) * pc::DOTS_PER_FRAME * SAMPLE_RATE /
                              pc::DOT_CLOCK_HZ);
}

}  // namespace

struct VideoWriter::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* encoder = nullptr;
  AVStream* video = nullptr;
  AVStream* audio = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int64_t frames = 0, samples = 0;

  ~Impl() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    if (format) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  bool open_video() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (!codec || !(encoder = avcodec_alloc_context3(codec))) return false;
    encoder->width = pc::SCREEN_W;
    encoder->height = pc::SCAN_LINES;
    encoder->pix_fmt = AV_PIX_FMT_0RGB32;   // 0x00RRGGBB words
    encoder->sample_aspect_ratio = {5, 3};
    encoder->time_base = FRAME_TIME;
    encoder->framerate = av_inv_q(FRAME_TIME);
    encoder->gop_size = 70;                 // a key frame each second, for seeking
    encoder->level = 3;
    encoder->thread_count = 1;
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, codec, nullptr) < 0) return false;
    if (!(video = avformat_new_stream(format, nullptr))) return false;
    if (avcodec_parameters_from_context(video->codecpar, encoder) < 0) return false;
    video->time_base = FRAME_TIME;
    video->avg_frame_rate = encoder->framerate;
    video->sample_aspect_ratio = encoder->sample_aspect_ratio;
    frame = av_frame_alloc();
    if (!frame) return false;
    frame->format = encoder->pix_fmt;
    frame->width = encoder->width;
    frame->height = encoder->height;
    return av_frame_get_buffer(frame, 0) >= 0;
  }

  bool open_audio() {
    if (!(audio = avformat_new_stream(format, nullptr))) return false;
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

  // The muxer sets each stream's own time base when it writes the header.
  bool write_packet(AVStream* stream, AVRational from) {
    av_packet_rescale_ts(packet, from, stream->time_base);
    packet->stream_index = stream->index;
    return av_interleaved_write_frame(format, packet) >= 0;
  }

  // Sound up to sample `until` (counted from origin), silence where the recording ends. The
  // last block fades out over the recording's last samples, as the desktop output ends.
  bool write_sound(const std::vector<int16_t>& sound, size_t origin, int64_t until, bool last) {
    const int64_t n = until - samples;
    if (n <= 0) return true;
    if (av_new_packet(packet, static_cast<int>(n * 2)) < 0) return false;
    for (int64_t i = 0; i < n; ++i) {
      const size_t at = origin + static_cast<size_t>(samples + i);
      int16_t s = at < sound.size() ? sound[at] : 0;
      const int64_t left = until - (samples + i);
      if (last && left <= pc::sound::END_FADE_SAMPLES)
        s = static_cast<int16_t>(std::lround(s * double(left - 1) / pc::sound::END_FADE_SAMPLES));
      const uint16_t u = static_cast<uint16_t>(s);
      packet->data[2 * i] = static_cast<uint8_t>(u);
      packet->data[2 * i + 1] = static_cast<uint8_t>(u >> 8);
    }
    packet->pts = packet->dts = samples;
    packet->duration = n;
    samples = until;
    return write_packet(audio, SAMPLE_TIME);
  }

  // Sends a picture (or the end, with nullptr) and writes what the encoder gives back.
  bool encode(const AVFrame* picture) {
    if (avcodec_send_frame(encoder, picture) < 0) return false;
    for (;;) {
      const int r = avcodec_receive_packet(encoder, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0 || !write_packet(video, encoder->time_base)) return false;
    }
  }
};

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

bool VideoWriter::open(const std::string& path, std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  impl_ = std::make_unique<Impl>();
  Impl& v = *impl_;
  error = "cannot write the video file " + path;
  if (avformat_alloc_output_context2(&v.format, nullptr, "matroska", path.c_str()) < 0) return false;
  v.format->flags |= AVFMT_FLAG_BITEXACT;   // no dates, no random ids: same input, same bytes
  if (!(v.packet = av_packet_alloc())) return false;
  if (!v.open_video() || !v.open_audio()) {
    error = "cannot set up the FFV1 encoder";
    return false;
  }
  if (avio_open(&v.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(v.format, nullptr) < 0) return false;
  return true;
}

bool VideoWriter::add_frame(const uint32_t* scanout, const std::vector<int16_t>& sound,
                            size_t origin) {
  Impl& v = *impl_;
  // The recording trails emulated time by its filter's delay: what is missing comes later.
  const int64_t recorded = sound.size() > origin ? static_cast<int64_t>(sound.size() - origin) : 0;
  if (!v.write_sound(sound, origin, std::min(samples_before(v.frames), recorded), false))
    return false;
  if (av_frame_make_writable(v.frame) < 0) return false;
  for (int y = 0; y < pc::SCAN_LINES; ++y)
    std::memcpy(v.frame->data[0] + y * v.frame->linesize[0], scanout + y * pc::SCREEN_W,
                pc::SCREEN_W * sizeof(uint32_t));
  v.frame->pts = v.frames++;
  return v.encode(v.frame);
}

bool VideoWriter::finish(const std::vector<int16_t>& sound, size_t origin) {
  Impl& v = *impl_;
  const bool ok = v.encode(nullptr) &&
                  v.write_sound(sound, origin, samples_before(v.frames), true) &&
                  av_write_trailer(v.format) >= 0;
  const bool closed = avio_closep(&v.format->pb) >= 0;
  return ok && closed;
}
