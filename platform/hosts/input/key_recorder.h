// --record-keys: every character the demo's frames read, written as a key script of the
// capture tool (FRAME:KEY items, one a line), so that `triluxor-capture --keys` replays the
// run frame for frame. The first frame is 1; frame N is the Nth vertical retrace, the same
// count the capture tool keeps.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace pc {

// The script's name for a character: space, esc, enter, ctrl-x/y/z, the printable character
// itself, or #N.
std::string script_key(uint8_t ch);

class KeyRecorder {
 public:
  KeyRecorder() = default;
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;
  ~KeyRecorder();

  // False when the file cannot be created (errno tells why).
  bool open(const std::string& path);
  // A character read in frame `frame`. The title page's key (frame 0) is left out: the
  // capture tool gives the title page its key itself. So is a 0, the first half of a key
  // without a character: reading it does nothing, as a frame without a key does, and its
  // second half follows as a character of its own in the next frame.
  void key(uint64_t frame, uint8_t ch);
  // Closes the file; false when any write or the close failed.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace pc
