// The GIF encoder's parts: LZW code streams read back by a strict decoder, and the palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/capture/gif_lzw.h"
#include "tools/capture/gif_palette.h"

namespace {

struct Decoded {
  std::vector<uint8_t> indices;
  bool ended = false;  // the end code came, at the width the decoder expected
  size_t bytes_used = 0;
};

// Reads codes LSB first, widening as the string table grows, as GIF readers do.
Decoded lzw_decode(const std::vector<uint8_t>& bytes, int min_code_size) {
  Decoded d;
  size_t bit = 0;
  auto read = [&](int width) {
    uint32_t code = 0;
    for (int i = 0; i < width; ++i, ++bit)
      if (bit / 8 < bytes.size() && (bytes[bit / 8] >> (bit % 8) & 1)) code |= 1u << i;
    return code;
  };
  const uint32_t clear = 1u << min_code_size, end = clear + 1;
  std::vector<std::vector<uint8_t>> table;
  int width = min_code_size + 1;
  int prev = -1;
  while (bit < bytes.size() * 8) {
    const uint32_t code = read(width);
    if (code == clear) {
      table.assign(clear + 2, {});
      for (uint32_t i = 0; i < clear; ++i) table[i] = {static_cast<uint8_t>(i)};
      width = min_code_size + 1;
      prev = -1;
      continue;
    }
    if (code == end) {
      d.ended = true;
      break;
    }
    std::vector<uint8_t> entry;
    if (code < table.size() && (code < clear || !table[code].empty())) entry = table[code];
    else if (code == table.size() && prev >= 0) {
      entry = table[prev];
      entry.push_back(table[prev][0]);
    } else {
      break;  // a code the table does not hold: the stream is broken
    }
    d.indices.insert(d.indices.end(), entry.begin(), entry.end());
    if (prev >= 0 && table.size() < 4096) {
      std::vector<uint8_t> added = table[prev];
      added.push_back(entry[0]);
      table.push_back(added);
    }
    prev = static_cast<int>(code);
    if (table.size() >= (1u << width) && width < 12) ++width;
  }
  d.bytes_used = (bit + 7) / 8;
  return d;
}

// Pseudo-random indices below 2^bits, with runs, so the table fills and resets.
std::vector<uint8_t> pattern(size_t n, int bits, uint32_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    v[i] = (seed >> 16) % 7 == 0 && i > 0 ? v[i - 1]
                                          : static_cast<uint8_t>((seed >> 20) & ((1u << bits) - 1));
  }
  return v;
}

TEST(GifLzw, ReadsBackExactlyWithTheEndCodeWhereTheReaderExpectsIt) {
  struct Case {
    size_t count;
    int bits, min_code_size;
  };
  // Lengths from one pixel to several table resets, and around every widening of the codes.
  std::vector<Case> cases = {{1, 1, 2},      {2, 1, 2},      {3, 2, 2},     {1, 8, 8},
                             {300000, 8, 8}, {300000, 1, 2}, {100000, 4, 4}};
  for (size_t n = 250; n < 4200; n += 1) cases.push_back({n, 8, 8});
  for (size_t n = 1; n < 600; ++n) cases.push_back({n, 2, 2});
  for (const Case& c : cases) {
    const std::vector<uint8_t> in = pattern(c.count, c.bits, static_cast<uint32_t>(c.count));
    const std::vector<uint8_t> codes = gif_lzw(in.data(), in.size(), c.min_code_size);
    const Decoded out = lzw_decode(codes, c.min_code_size);
    ASSERT_TRUE(out.ended) << c.count << " indices of " << c.bits << " bits";
    ASSERT_EQ(out.indices, in) << c.count << " indices of " << c.bits << " bits";
    ASSERT_EQ(out.bytes_used, codes.size()) << "bytes after the end code";
  }
}

std::vector<uint8_t> rgb_of(const std::vector<uint32_t>& colours) {
  std::vector<uint8_t> rgb;
  for (uint32_t c : colours) rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return rgb;
}

std::vector<uint32_t> shown(const IndexedImage& img) {
  std::vector<uint32_t> out;
  for (uint8_t i : img.pixels) out.push_back(img.palette.at(i));
  return out;
}

TEST(GifPalette, KeepsEveryColourWhenTheyFit) {
  std::vector<uint32_t> picture;
  for (uint32_t i = 0; i < 256; ++i)
    picture.insert(picture.end(), 1 + i % 3, i * 0x010101 ^ 0x00FF00);
  const IndexedImage img = quantise(rgb_of(picture).data(), picture.size());
  EXPECT_EQ(img.palette.size(), 256u);
  EXPECT_EQ(shown(img), picture);
}

TEST(GifPalette, TooManyColoursKeepTheCommonOnesAndTheRestTakeTheNearest) {
  // 256 common grey levels (4 pixels each) and 50 rare reds.
  std::vector<uint32_t> picture;
  for (uint32_t i = 0; i < 256; ++i) picture.insert(picture.end(), 4, i * 0x010101);
  for (uint32_t i = 0; i < 50; ++i) picture.push_back((150 + i) << 16);
  const IndexedImage img = quantise(rgb_of(picture).data(), picture.size());
  ASSERT_EQ(img.palette.size(), 256u);
  const std::vector<uint32_t> out = shown(img);
  for (size_t i = 0; i < 1024; ++i) EXPECT_EQ(out[i], picture[i]);
  for (size_t i = 1024; i < picture.size(); ++i) {
    const uint32_t red = picture[i] >> 16;
    // The nearest grey to (r, 0, 0) is r/3 (squared distance), rounded to a level.
    const uint32_t g = out[i] & 0xFF;
    EXPECT_EQ(out[i], g * 0x010101u);
    EXPECT_LE(g > red / 3 ? g - red / 3 : red / 3 - g, 1u) << "red " << red;
  }
}

}  // namespace
