// The picture scaled on the CPU straight into the window's pixels, for renderers that draw in
// software: the same picture the GPU path draws (the 4:3 letterbox between black bars, each
// scan-line pixel made kx x ky by the whole-factor prescale, then one linear scale to the
// picture's size), made in one pass and shown without further scaling.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/hosts/desktop/window/letterbox.h"

namespace pc::desktop {

class CpuScaler {
 public:
  // Lays the scale out for an output of w x h pixels.
  void resize(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  // Writes all w x h output pixels (0x00RRGGBB, pitch in pixels) from one scanout of 320 x 400.
  void scale(const uint32_t* scanout, uint32_t* out, int pitch) const;

  // Where an output column or row samples the scanout: the linear scale's two neighbours in
  // the prescaled picture, as scanout indices, and the weight of the second in 256ths (0 when
  // both fall in one scanout pixel).
  struct Tap {
    int a, b, w;
    bool operator==(const Tap&) const = default;
  };
  // The taps of n_out output pixels over n_src scanout pixels prescaled k times.
  static std::vector<Tap> taps(int n_out, int n_src, int k);

 private:
  const uint32_t* source_row(const uint32_t* scanout, const Tap& row) const;
  void picture_row(const uint32_t* src, uint32_t* out) const;

  int w_ = 0, h_ = 0;
  Rect pic_{0, 0, 0, 0};
  int whole_columns_ = 0;  // each scanout pixel this many output columns exactly, else 0
  std::vector<Tap> cols_, rows_;
  mutable std::vector<uint32_t> blended_;  // one scanout row blended from two
};

}  // namespace pc::desktop
