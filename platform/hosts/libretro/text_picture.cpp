/*
 * Paints the text screen into a pixel buffer: render_text clears it, picks the visible lines and
 * has draw_char copy one glyph per character. Cells no character reaches stay background.
 */
#include "platform/hosts/libretro/text_picture.h"

#include <algorithm>
#include <string>

namespace pc::libretro {

namespace {

constexpr uint32_t FOREGROUND = 0xAAAAAA, BACKGROUND = 0x000000;  // text attribute 07h
constexpr int GLYPH = 8, CELL_W = 8, CELL_H = 16;

void draw_char(uint8_t ch, int column, int row, const Font& font, std::vector<uint32_t>& out) {
  const uint8_t* glyph = font.data() + size_t{ch} * GLYPH * GLYPH;
  for (int y = 0; y < CELL_H; ++y) {
    // Rows y = 6 and 7 both take glyph row 3, which doubles the height.
    const uint8_t* bits = glyph + (y / 2) * GLYPH;
    uint32_t* line = out.data() + size_t(row * CELL_H + y) * TEXT_W + column * CELL_W;
    for (int x = 0; x < CELL_W; ++x) line[x] = bits[x] ? FOREGROUND : BACKGROUND;
  }
}

}  // namespace

void render_text(const TextScreen& screen, const Font& font, std::vector<uint32_t>& out) {
  out.assign(size_t{TEXT_W} * TEXT_H, BACKGROUND);
  const auto& lines = screen.lines();
  const size_t first = lines.size() > TEXT_ROWS ? lines.size() - TEXT_ROWS : 0;
  for (size_t row = first; row < lines.size(); ++row) {
    const std::string& line = lines[row];
    // Longer lines are cut, not wrapped, which keeps draw_char inside its row.
    const size_t n = std::min<size_t>(line.size(), TEXT_COLUMNS);
    for (size_t column = 0; column < n; ++column)
      draw_char(static_cast<uint8_t>(line[column]), static_cast<int>(column),
                static_cast<int>(row - first), font, out);
  }
}

}  // namespace pc::libretro
