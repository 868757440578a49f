#include "platform/hosts/input/key_recorder.h"

#include <cerrno>

namespace pc {

std::string script_key(uint8_t ch) {
  switch (ch) {
    case ' ': return "space";
    case 27: return "esc";
    case 13: return "enter";
    case 24: return "ctrl-x";
    case 25: return "ctrl-y";
    case 26: return "ctrl-z";
    default: break;
  }
  if (ch > 32 && ch < 127) return std::string(1, static_cast<char>(ch));
  return "#" + std::to_string(ch);
}

KeyRecorder::~KeyRecorder() {
  if (file_) std::fclose(file_);
}

bool KeyRecorder::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void KeyRecorder::key(uint64_t frame, uint8_t ch) {
  if (!file_ || frame == 0 || ch == 0) return;
  const std::string item = std::to_string(frame) + ":" + script_key(ch) + "\n";
  if (std::fputs(item.c_str(), file_) == EOF) failed_ = true;
}

bool KeyRecorder::close() {
  if (!file_) return true;
  const bool written = std::fflush(file_) == 0 && !std::ferror(file_) && !failed_;
  const int e = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written) errno = e;
  return written && closed;
}

}  // namespace pc
