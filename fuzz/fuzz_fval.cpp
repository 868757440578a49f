// FVAL and the LEFT/RIGHT slicing of the object reader on any text of up to 255 bytes.
#include "demo/types.h"
#include "fuzz/fuzz_support.h"
#include "objects/t_string.h"

using fuzzing::require;
using pc_types::PStr;

static PStr text_of(const uint8_t* data, size_t size) {
  return PStr::of({reinterpret_cast<const char*>(data), size});
}

static void check_number(const PStr& s) {
  const int16_t v = trilumod::FVAL(s);
  // A text of 255 characters has no room for the extra blank.
  if (s.len() < 255) {
    PStr blank_before, blank_after = s;
    blank_before[0] = static_cast<uint8_t>(s.len() + 1);
    blank_before[1] = ' ';
    for (int i = 1; i <= s.len(); ++i) blank_before[i + 1] = s[i];
    // The length byte grows first and then serves as the index: a text of length 2 becomes 3 long,
    // with the blank at position 3.
    blank_after[++blank_after[0]] = ' ';
    require(trilumod::FVAL(blank_before) == v, "a leading blank changes the number");
    require(trilumod::FVAL(blank_after) == 0, "a trailing blank is accepted");
  }
}

static void check_slices(const PStr& s, int16_t n) {
  // The expected length is n clamped to the text: for 5 characters, n = -1 gives 0, n = 2 gives 2
  // and n = 9 gives 5.
  const int want = n <= 0 ? 0 : (n < s.len() ? n : s.len());
  const PStr left = trilumod::LEFT(s, n), right = trilumod::RIGHT(s, n);
  require(left.len() == want && right.len() == want, "slice length");
  for (int i = 1; i <= want; ++i) {
    require(left[i] == s[i], "LEFT takes the first characters");
    // With length 5 and want 2, right[1] must equal s[4].
    require(right[i] == s[s.len() - want + i], "RIGHT takes the last characters");
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_number(text_of(data, size > 255 ? 255 : size));
  if (size >= 2) {
    // The first two bytes form n, low byte first, so negative counts occur as well: FF FF is -1.
    const auto n = static_cast<int16_t>(data[0] | data[1] << 8);
    check_slices(text_of(data + 2, size - 2 > 255 ? 255 : size - 2), n);
  }
  return 0;
}
