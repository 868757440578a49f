// The text screen of the web page and the libretro core: console output (code page 437)
// placed on 80-column lines as the text mode does (CR to the line start, LF down a line, BS
// back a column, BEL heard, not shown), read back as UTF-8 lines or as the lines themselves.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class TextScreen {
 public:
  static constexpr size_t COLUMNS = 80;

  void clear();
  void write(std::string_view cp437);
  std::string utf8() const;  // the lines, joined by LF, trailing spaces kept out
  const std::vector<std::string>& lines() const { return lines_; }  // cp437, oldest first

 private:
  std::vector<std::string> lines_{std::string()};  // code page 437 bytes
  size_t column_ = 0;
};

}  // namespace pc
