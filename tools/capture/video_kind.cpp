/*
 * Chooses the video kind from the lower-cased extension, so RUN.MKV is lossless; any other
 * extension, or none, gives nullopt, which the caller must handle.
 */
#include "tools/capture/video_kind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::optional<VideoKind> video_kind_of(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".mkv") return VideoKind::Lossless;
  if (ext == ".mp4") return VideoKind::H264;
  if (ext == ".webm") return VideoKind::Vp9;
  return std::nullopt;
}
