// The text screen as the VGA's 80x25 text mode shows it: 640x400 pixels, each character an
// 8x8 glyph of the program's own font with its rows doubled (8x16 cells), light grey on black.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/hosts/host/text_screen.h"

namespace pc::libretro {

constexpr int TEXT_W = 640, TEXT_H = 400;
constexpr int TEXT_COLUMNS = 80, TEXT_ROWS = 25;

// 256 glyphs of 8x8 bytes, one a pixel (non-zero: set), as the font file holds them.
using Font = std::vector<uint8_t>;

// The screen's last 25 lines (the text mode scrolls the older ones away) into 640x400
// pixels, 0x00RRGGBB.
void render_text(const TextScreen& screen, const Font& font, std::vector<uint32_t>& out);

}  // namespace pc::libretro
