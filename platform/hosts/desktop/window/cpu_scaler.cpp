#include "platform/hosts/desktop/window/cpu_scaler.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/hardware/vga.h"

namespace pc::desktop {

namespace {

// Textures this large pass every renderer the GPU path meets, so both choose the same factors.
constexpr int MAX_PRESCALE_SIDE = 16384;

// Two pixels mixed, b weighing w/256: red and blue in one multiply, green in another, rounded.
uint32_t mix(uint32_t a, uint32_t b, int w) {
  const uint32_t v = static_cast<uint32_t>(w), u = 256 - v;
  const uint32_t rb = ((a & 0xFF00FF) * u + (b & 0xFF00FF) * v + 0x800080) >> 8;
  const uint32_t g = ((a & 0xFF00) * u + (b & 0xFF00) * v + 0x8000) >> 8;
  return (rb & 0xFF00FF) | (g & 0xFF00);
}

// The same for two pixels side by side in one double word: each channel a 16-bit lane.
uint64_t mix_pairs(uint64_t a, uint64_t b, int w) {
  constexpr uint64_t LANES = 0x00FF00FF00FF00FF, HALF = 0x0080008000800080;
  const uint64_t v = static_cast<uint64_t>(w), u = 256 - v;
  const uint64_t rb = ((a & LANES) * u + (b & LANES) * v + HALF) >> 8;
  const uint64_t g = (((a >> 8) & LANES) * u + ((b >> 8) & LANES) * v + HALF) >> 8;
  return (rb & LANES) | (g & LANES) << 8;
}

}  // namespace

// Output pixel i's centre lies at (i + 1/2) * n_pre / n_out in the prescaled picture; the linear
// scale mixes the two prescaled pixels whose centres are either side of it, the edge pixel
// standing in past either edge.
std::vector<CpuScaler::Tap> CpuScaler::taps(int n_out, int n_src, int k) {
  const int64_t n_pre = int64_t{n_src} * k;
  std::vector<Tap> t(static_cast<size_t>(std::max(n_out, 0)));
  for (int i = 0; i < n_out; ++i) {
    const int64_t u256 = std::max<int64_t>(0, ((2 * i + 1) * n_pre - n_out) * 128 / n_out);
    const int64_t p = u256 >> 8;
    const int a = static_cast<int>(p / k);
    const int b = static_cast<int>(std::min(p + 1, n_pre - 1) / k);
    const int w = static_cast<int>(u256 & 0xFF);
    t[i] = a == b || w == 0 ? Tap{a, a, 0} : Tap{a, b, w};
  }
  return t;
}

void CpuScaler::resize(int w, int h) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  pic_ = letterbox_4_3(w_, h_);
  const Prescale k = prescale_for(pic_, SCREEN_W, SCAN_LINES, MAX_PRESCALE_SIDE);
  cols_ = taps(pic_.w, SCREEN_W, k.kx);
  rows_ = taps(pic_.h, SCAN_LINES, k.ky);
  whole_columns_ = pic_.w == SCREEN_W * k.kx ? k.kx : 0;
  blended_.resize(SCREEN_W);
}

// The scanout row an output row shows: one scan line, or two mixed.
const uint32_t* CpuScaler::source_row(const uint32_t* scanout, const Tap& row) const {
  const uint32_t* a = scanout + row.a * SCREEN_W;
  if (row.w == 0) return a;
  const uint32_t* b = scanout + row.b * SCREEN_W;
  for (int x = 0; x < SCREEN_W; x += 2) {
    uint64_t pa, pb;
    std::memcpy(&pa, a + x, sizeof pa);
    std::memcpy(&pb, b + x, sizeof pb);
    const uint64_t m = mix_pairs(pa, pb, row.w);
    std::memcpy(&blended_[x], &m, sizeof m);
  }
  return blended_.data();
}

namespace {

// Each of the 320 pixels K times over, two pixels a turn as K double words stored one by one
// (not gathered first: reading them back whole would stall), the count known to the compiler.
template <int K>
void widen(const uint32_t* src, uint32_t* out) {
  for (int x = 0; x < SCREEN_W; x += 2, out += 2 * K) {
    const uint64_t a = src[x], b = src[x + 1];
    const uint64_t aa = a | a << 32, ab = a | b << 32, bb = b | b << 32;
    for (int i = 0; i < K; ++i) {
      const uint64_t w = 2 * i + 1 < K ? aa : 2 * i + 1 == K ? ab : bb;
      std::memcpy(out + 2 * i, &w, sizeof w);
    }
  }
}

}  // namespace

// One row of the picture from one scanout row, its columns whole copies where they can be.
void CpuScaler::picture_row(const uint32_t* src, uint32_t* out) const {
  switch (whole_columns_) {
    case 0: break;
    case 1: std::copy(src, src + SCREEN_W, out); return;
    case 2: widen<2>(src, out); return;
    case 3: widen<3>(src, out); return;
    case 4: widen<4>(src, out); return;
    case 5: widen<5>(src, out); return;
    case 6: widen<6>(src, out); return;
    default:
      for (int x = 0; x < SCREEN_W; ++x, out += whole_columns_)
        std::fill(out, out + whole_columns_, src[x]);
      return;
  }
  for (const Tap& c : cols_) *out++ = c.w == 0 ? src[c.a] : mix(src[c.a], src[c.b], c.w);
}

void CpuScaler::scale(const uint32_t* scanout, uint32_t* out, int pitch) const {
  for (int y = 0; y < h_; ++y) {
    uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
    const int j = y - pic_.y;
    if (j < 0 || j >= pic_.h) {
      std::fill(line, line + w_, 0u);
      continue;
    }
    std::fill(line, line + pic_.x, 0u);
    picture_row(source_row(scanout, rows_[j]), line + pic_.x);
    std::fill(line + pic_.x + pic_.w, line + w_, 0u);
  }
}

}  // namespace pc::desktop
