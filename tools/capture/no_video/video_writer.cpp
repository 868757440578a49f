// The video writer of a capture tool built without FFmpeg's libraries: it refuses every file,
// so --video ends the run before it starts, with a reason that says why.
#include "tools/capture/video_writer.h"

struct VideoWriter::Impl {};

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

bool VideoWriter::open(const std::string& path, VideoKind, int, const pc::Refresh&,
                       std::string& error) {
  path_ = path;
  error = "video output not built (FFmpeg's development libraries were missing): " + path;
  return false;
}

bool VideoWriter::add_frame(const uint32_t*, const RecordedSound&, uint64_t) { return false; }

uint64_t VideoWriter::sound_written() const { return 0; }

bool VideoWriter::finish(const RecordedSound&, uint64_t) { return false; }

bool VideoWriter::commit() { return false; }

std::string VideoWriter::error() const { return "video output not built: " + path_; }
