#include "raster/raster.h"

#include <cstring>

#include "evgraph/evgraph.h"
#include "platform/types.h"

namespace DEMO_NS {

void PLOT13(int16_t X, int16_t Y, uint8_t C) {
  if (Y >= 16 && Y <= 199 && X >= 0 && X <= 319) SCREENMEM()[Y * 320 + X] = C;
}

void SWAP256(int16_t& A, int16_t& B) {
  const int16_t T = A;
  A = B;
  B = T;
}

static int16_t clamp_column(int16_t x) { return x < 0 ? 0 : (x > 319 ? 319 : x); }

void LINEHOR256(int16_t X0, int16_t X1, int16_t Y, uint8_t COLOR) {
  if (Y < 16 || Y > 199 || (X0 < 0 && X1 < 0) || (X0 > 319 && X1 > 319)) return;
  X0 = clamp_column(X0);
  X1 = clamp_column(X1);
  if (X0 > X1) SWAP256(X0, X1);
  std::memset(SCREENMEM() + Y * 320 + X0, COLOR, static_cast<size_t>(X1 - X0 + 1));
}

// The stepped line: L main steps, a side step whenever the error term passes L.
// Kept exactly so, including the diagonal-neighbour case that stops short of the end
// point: erasing with colour 0 repeats the same pixels, which is all the callers need.
static void stepped_line(int16_t X0, int16_t Y0, int16_t X1, int16_t Y1, uint8_t c) {
  const int16_t dxs = pc::wrap16(X1 - X0), dys = pc::wrap16(Y1 - Y0);
  const int16_t DX = pc::wrap16(dxs < 0 ? -dxs : dxs), DY = pc::wrap16(dys < 0 ? -dys : dys);
  const int16_t IX = X1 >= X0 ? 1 : -1, IY = Y1 >= Y0 ? 1 : -1;
  const bool xmajor = DX >= DY;
  const int16_t L = xmajor ? DX : DY, S = xmajor ? DY : DX;
  int16_t FO = static_cast<int16_t>(L / 2);
  int16_t x = X0, y = Y0;
  PLOT13(x, y, c);
  for (int16_t n = 0; n < L; ++n) {
    if (xmajor) x = pc::wrap16(x + IX);
    else y = pc::wrap16(y + IY);
    FO = pc::wrap16(FO + S);
    if (FO > L) {
      FO = pc::wrap16(FO - L);
      if (xmajor) y = pc::wrap16(y + IY);
      else x = pc::wrap16(x + IX);
    }
    PLOT13(x, y, c);
  }
}

void LINE256(int16_t X0, int16_t Y0, int16_t X1, int16_t Y1, uint16_t COLOR) {
  const uint8_t c = static_cast<uint8_t>(COLOR);
  if (X0 == X1) {
    if (Y0 > Y1) SWAP256(Y0, Y1);
    for (int32_t row = Y0; row <= Y1; ++row) PLOT13(X0, static_cast<int16_t>(row), c);
  } else if (Y0 == Y1) {
    LINEHOR256(X0, X1, Y0, c);
  } else {
    stepped_line(X0, Y0, X1, Y1, c);
  }
}

void CLEARSCREEN3D() { std::memset(SCREENMEM() + STARSCREEN, 0, 58880); }

}  // namespace DEMO_NS
