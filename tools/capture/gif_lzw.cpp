#include "tools/capture/gif_lzw.h"

#include <array>

namespace {

constexpr int MAX_BITS = 12;
constexpr uint32_t MAX_CODE = (1u << MAX_BITS) - 1;

class BitPacker {
 public:
  explicit BitPacker(std::vector<uint8_t>& out) : out_(out) {}
  void put(uint32_t code, int width) {
    acc_ |= code << bits_;
    for (bits_ += width; bits_ >= 8; bits_ -= 8, acc_ >>= 8)
      out_.push_back(static_cast<uint8_t>(acc_));
  }
  void flush() {
    if (bits_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
  }

 private:
  std::vector<uint8_t>& out_;
  uint32_t acc_ = 0;
  int bits_ = 0;
};

// The string table: (prefix code, next index) -> code, open addressing.
class StringTable {
 public:
  void clear() { slots_.fill(EMPTY); }
  // The slot that holds key, or the empty slot where it belongs.
  uint32_t& find(uint32_t key) {
    size_t i = (key * 2654435761u) >> (32 - SIZE_BITS);
    while (slots_[i] != EMPTY && (slots_[i] >> 12) != key) i = (i + 1) & (SIZE - 1);
    return slots_[i];
  }
  static uint32_t entry(uint32_t key, uint32_t code) { return key << 12 | code; }
  static bool empty(uint32_t slot) { return slot == EMPTY; }

 private:
  static constexpr int SIZE_BITS = 13;
  static constexpr size_t SIZE = size_t{1} << SIZE_BITS;
  static constexpr uint32_t EMPTY = 0xFFFFFFFF;
  std::array<uint32_t, SIZE> slots_;
};

}  // namespace

std::vector<uint8_t> gif_lzw(const uint8_t* indices, size_t count, int min_code_size) {
  std::vector<uint8_t> out;
  BitPacker bits(out);
  const uint32_t clear = 1u << min_code_size, end = clear + 1;
  StringTable table;
  table.clear();
  int width = min_code_size + 1;
  uint32_t last_code = end;  // the last code given a string
  bits.put(clear, width);
  if (count == 0) {
    bits.put(end, width);
    bits.flush();
    return out;
  }
  uint32_t prefix = indices[0];
  for (size_t i = 1; i < count; ++i) {
    const uint32_t key = prefix << 8 | indices[i];
    uint32_t& slot = table.find(key);
    if (!StringTable::empty(slot)) {
      prefix = slot & MAX_CODE;
      continue;
    }
    bits.put(prefix, width);
    slot = StringTable::entry(key, ++last_code);
    if (last_code >= (1u << width) && width < MAX_BITS) ++width;
    if (last_code == MAX_CODE) {
      bits.put(clear, width);
      table.clear();
      width = min_code_size + 1;
      last_code = end;
    }
    prefix = indices[i];
  }
  bits.put(prefix, width);
  // The decoder adds one more string after the last code and may widen before the end code.
  if (last_code + 1 >= (1u << width) && width < MAX_BITS) ++width;
  bits.put(end, width);
  bits.flush();
  return out;
}
