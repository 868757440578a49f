// Reduces an RGB picture to at most 256 colours for a GIF frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct IndexedImage {
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint8_t> pixels;    // palette indices
};

// Exact when the picture has at most 256 colours; otherwise the 256 most frequent colours
// are kept and every other colour takes the nearest of them.
IndexedImage quantise(const uint8_t* rgb, size_t count);
