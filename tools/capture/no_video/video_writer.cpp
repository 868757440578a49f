// The video writer of a capture tool built without FFmpeg's libraries: it refuses every file,
// so --video ends the run as a usage error that says why.
#include "tools/capture/video_writer.h"

struct VideoWriter::Impl {};

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

bool VideoWriter::open(const std::string& path, std::string& error) {
  error = "video output not built (FFmpeg's development libraries were missing): " + path;
  return false;
}

bool VideoWriter::add_frame(const uint32_t*, const std::vector<int16_t>&, size_t) { return false; }

bool VideoWriter::finish(const std::vector<int16_t>&, size_t) { return false; }
