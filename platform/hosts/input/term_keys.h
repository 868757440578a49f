// Decodes what a terminal sends for key presses into BIOS keys: characters as code page 437
// codes, control keys as their codes, escape sequences of function, cursor and editing keys
// and of Alt+letter as 0 and the PC scan code.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosts/input/bios_key.h"

namespace pc {

class TermKeyDecoder {
 public:
  // Input that is not a terminal ends lines with LF (or CR LF): then each line end is Enter.
  explicit TermKeyDecoder(bool lf_is_enter) : lf_is_enter_(lf_is_enter) {}

  // Decodes the complete keys in the bytes read so far; a started sequence waits for more.
  void feed(std::string_view bytes, std::vector<BiosKey>& out);
  // A sequence is waiting to be completed.
  bool pending() const { return !buf_.empty(); }
  // No more bytes came in time: a waiting Esc is the Esc key, the rest single characters.
  void flush(std::vector<BiosKey>& out);

 private:
  size_t decode_one(size_t at, bool final, std::vector<BiosKey>& out);
  size_t decode_escape(size_t at, bool final, std::vector<BiosKey>& out);
  size_t decode_csi(size_t at, std::vector<BiosKey>& out);
  size_t decode_utf8(size_t at, bool final, std::vector<BiosKey>& out);
  void decode(bool final, std::vector<BiosKey>& out);

  std::string buf_;
  bool lf_is_enter_;
  bool after_cr_ = false;
};

}  // namespace pc
