// The lossy videos' pictures: every scan-line pixel as a whole block of screen pixels, in
// 8-bit 4:2:0 Y'CbCr with BT.709 coefficients and limited range, as players expect.
#pragma once
#include <cstdint>

struct YuvPlanes {
  uint8_t* plane[3];  // Y, Cb, Cr
  int stride[3];
  int width, height;  // of Y: a multiple of 320 wide and of 400 high, both even
};

// scanout: 320 * 400 pixels, 0x00RRGGBB.
void scanout_to_yuv420(const uint32_t* scanout, const YuvPlanes& out);
