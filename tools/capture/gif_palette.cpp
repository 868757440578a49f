/*
 * Converts packed RGB bytes into a palette and one index per pixel, in two passes over the
 * picture. The first counts the colours, from which choose_palette picks the entries; the second
 * looks up each pixel's index. Both take advantage of runs of equal pixels to save hash look-ups.
 */
#include "tools/capture/gif_palette.h"

#include <algorithm>
#include <unordered_map>

namespace {

uint32_t pixel_at(const uint8_t* rgb, size_t i) {
  return uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
}

// Squared distance over the three channels: 0xFF0000 and 0xFE0002 give 1 + 0 + 4 = 5.
int distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += c * c;
  }
  return d;
}

uint8_t nearest(const std::vector<uint32_t>& palette, uint32_t colour) {
  size_t best = 0;
  // The strict comparison keeps the lower index on a tie, which is the more frequent colour given
  // the palette's order.
  for (size_t i = 1; i < palette.size(); ++i)
    if (distance(palette[i], colour) < distance(palette[best], colour)) best = i;
  return static_cast<uint8_t>(best);
}

// The palette: every colour when they fit, else the most frequent (ties by colour value).
std::vector<uint32_t> choose_palette(const std::unordered_map<uint32_t, size_t>& counts) {
  std::vector<std::pair<uint32_t, size_t>> colours(counts.begin(), counts.end());
  std::sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
    // The order must be total, because a hash map's iteration order is unspecified and the same
    // picture should give the same palette.
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  if (colours.size() > 256) colours.resize(256);
  std::vector<uint32_t> palette;
  for (const auto& c : colours) palette.push_back(c.first);
  return palette;
}

}  // namespace

IndexedImage quantise(const uint8_t* rgb, size_t count) {
  std::unordered_map<uint32_t, size_t> counts;
  for (size_t i = 0, run; i < count; i += run) {
    const uint32_t colour = pixel_at(rgb, i);
    for (run = 1; i + run < count && pixel_at(rgb, i + run) == colour; ++run) {
    }
    counts[colour] += run;
  }
  IndexedImage img{choose_palette(counts), std::vector<uint8_t>(count)};
  std::unordered_map<uint32_t, uint8_t> index;
  for (size_t i = 0; i < img.palette.size(); ++i) index[img.palette[i]] = static_cast<uint8_t>(i);
  // No pixel can equal this, since pixel_at leaves the top byte zero, so the first pixel is always
  // looked up.
  uint32_t last_colour = 0xFFFFFFFF;
  uint8_t last_index = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t colour = pixel_at(rgb, i);
    if (colour != last_colour) {
      auto it = index.find(colour);
      // The result is stored, so the search through the palette runs once per dropped colour, not
      // once per pixel.
      if (it == index.end()) it = index.emplace(colour, nearest(img.palette, colour)).first;
      last_colour = colour;
      last_index = it->second;
    }
    img.pixels[i] = last_index;
  }
  return img;
}
