/*
 * Lays console bytes out on a growing list of lines, with the last one always current. clear()
 * leaves one empty line, because write() relies on lines_.back().
 */
#include "platform/hosts/host/text_screen.h"

#include "platform/hosts/input/cp437.h"

namespace pc {

void TextScreen::clear() {
  lines_.assign(1, std::string());
  column_ = 0;
}

void TextScreen::write(std::string_view cp437) {
  for (const char ch : cp437) {
    switch (ch) {
      case '\r': column_ = 0; break;
      // The column is kept: "ab", LF, "c" puts c in column 2, after two padding spaces.
      case '\n': lines_.emplace_back(); break;
      case '\b':
        if (column_ > 0) --column_;
        break;
      case '\a': break;
      default: {
        // Wrapping waits for the next character, so exactly 80 characters followed by CR LF leave
        // no blank line.
        if (column_ == COLUMNS) {
          lines_.emplace_back();
          column_ = 0;
        }
        std::string& line = lines_.back();
        if (line.size() <= column_) line.resize(column_ + 1, ' ');
        line[column_++] = ch;
      }
    }
  }
}

std::string TextScreen::utf8() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (i) out += '\n';
    out += cp437_to_utf8(line);
  }
  return out;
}

}  // namespace pc
