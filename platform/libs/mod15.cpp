/*
 * Checks the header fields first, then builds the wider module in a new vector by copying the old
 * one in pieces around the inserted bytes.
 */
#include "platform/libs/mod15.h"

#include <algorithm>

namespace pc::modkit {

namespace {
constexpr size_t TITLE = 20, SAMPLE_HEADER = 30, OLD_SAMPLES = 15, NEW_SAMPLES = 31;
constexpr size_t SONG = TITLE + OLD_SAMPLES * SAMPLE_HEADER;    // song length, restart, orders
constexpr size_t ORDERS = 128, OLD_HEADER = SONG + 2 + ORDERS;  // 600 bytes
constexpr size_t PATTERN = 64 * 4 * 4;                          // rows x channels x 4 bytes

// Does no bounds check of its own, so the caller tests the size first.
bool plausible_samples(const std::vector<uint8_t>& m) {
  for (size_t i = 0; i < OLD_SAMPLES; ++i) {
    const uint8_t* h = m.data() + TITLE + i * SAMPLE_HEADER;
    if (h[24] > 15 || h[25] > 64) return false;  // finetune nibble, volume 0..64
  }
  return true;
}
}  // namespace

std::optional<std::vector<uint8_t>> widen_15_instrument_module(const std::vector<uint8_t>& m) {
  if (m.size() < OLD_HEADER || !plausible_samples(m)) return std::nullopt;
  const uint8_t length = m[SONG];
  if (length == 0 || length > ORDERS) return std::nullopt;
  const auto orders = m.begin() + SONG + 2;
  // Orders past the song length count too. A highest of 5 means six patterns, so at least 600 + 6
  // * 1024 = 6744 bytes.
  const uint8_t highest = *std::max_element(orders, orders + ORDERS);
  if (highest >= 64 || OLD_HEADER + (highest + 1u) * PATTERN > m.size()) return std::nullopt;
  std::vector<uint8_t> wide(m.begin(), m.begin() + SONG);
  // Zeros fill bytes 470 to 949, which puts the tag at 1080 and the patterns at 1084.
  wide.resize(TITLE + NEW_SAMPLES * SAMPLE_HEADER, 0);
  wide.insert(wide.end(), m.begin() + SONG, m.begin() + OLD_HEADER);
  wide.insert(wide.end(), {'M', '.', 'K', '.'});
  wide.insert(wide.end(), m.begin() + OLD_HEADER, m.end());
  return wide;
}

}  // namespace pc::modkit
