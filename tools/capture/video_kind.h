// The kinds of video the capture tool writes, chosen by the file's extension (any case).
#pragma once
#include <optional>
#include <string>

enum class VideoKind {
  Lossless,  // .mkv: FFV1 of the 320 x 400 scan lines with PCM sound, in Matroska
  H264,      // .mp4: H.264 with AAC, for players and sites that take MP4
  Vp9,       // .webm: VP9 with Opus, for browsers
};

std::optional<VideoKind> video_kind_of(const std::string& path);

// --scale N: the lossy kinds are N x 320 by N x 240 pixels. Every scan-line pixel is then a
// whole block of N x 3N/5 screen pixels, so N is a multiple of 5.
constexpr int VIDEO_SCALE_DEFAULT = 5;  // 1600 x 1200
constexpr int VIDEO_SCALE_STEP = 5, VIDEO_SCALE_MAX = 10;
