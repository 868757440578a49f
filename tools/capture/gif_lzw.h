// The variable-length LZW code stream of a GIF image (codes packed LSB first, up to 12 bits).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// min_code_size: 2..8, at least the bits of the largest index.
std::vector<uint8_t> gif_lzw(const uint8_t* indices, size_t count, int min_code_size);
