/*
 * Turns each character read into a FRAME:KEY line that parse_key_script accepts, and passes it to
 * the output file. open() comes before key(), and close() commits the result.
 */
#include "platform/hosts/input/key_recorder.h"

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

bool KeyRecorder::open(const std::string& path) { return file_.open(path); }

bool KeyRecorder::key(uint64_t frame, uint8_t ch) {
  if (!file_.is_open()) return false;
  // A skipped key writes nothing but still reports whether an earlier error stands.
  if (frame == 0 || ch == 0) return file_.error().empty();
  const std::string item = std::to_string(frame) + ":" + script_key(ch) + "\n";
  return file_.write(item.data(), item.size());
}

// A recorder that was never opened closes successfully, so callers need not track whether
// recording was on.
bool KeyRecorder::close() { return !file_.is_open() || file_.commit(); }

}  // namespace pc
