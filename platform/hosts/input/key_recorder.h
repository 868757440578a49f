// --record-keys: every character the demo's frames read, written as a key script of the
// capture tool (FRAME:KEY items, one a line), so that `triluxor-capture --keys` replays the
// run frame for frame. The first frame is 1; frame N is the Nth vertical retrace, the same
// count the capture tool keeps. Each key is written at once, so a file that cannot be
// written shows at the first key, and the script appears under its name when complete.
#pragma once
#include <cstdint>
#include <string>

#include "platform/hosts/files/safe_output.h"

namespace pc {

// The script's name for a character: space, esc, enter, ctrl-x/y/z, the printable character
// itself, or #N.
std::string script_key(uint8_t ch);

class KeyRecorder {
 public:
  // False when the file cannot be written (error() tells why); a FIFO that nothing reads is
  // refused at once.
  bool open(const std::string& path);
  // A character read in frame `frame`. The title page's key (frame 0) is left out: the
  // capture tool gives the title page its key itself. So is a 0, the first half of a key
  // without a character: reading it does nothing, as a frame without a key does, and its
  // second half follows as a character of its own in the next frame. False once the file
  // cannot be written.
  bool key(uint64_t frame, uint8_t ch);
  // Closes the file and puts it under its name; false when any write, the close or that
  // failed. Without it (a signal, a crash) nothing appears under the name.
  bool close();
  const std::string& error() const { return file_.error(); }

 private:
  SafeOutput file_;
};

}  // namespace pc
