/*
 * Turns the current object's points into screen lines with 32-bit fixed-point arithmetic. Points
 * move through the stages of XYZB: stage 1 holds the scaled model, each rotation pass reads one
 * stage and writes the next, and stage 4 is projected into SX and SY, from which the lines are
 * drawn. INITVAR3D has to fill the sine tables and INITCUROBJECT3D stage 1 before the first
 * OBJECTSTEP.
 */
#include "objects/object3d.h"

#include <cmath>

#include "demo/state.h"
#include "raster/raster.h"

namespace DEMO_NS {

namespace {

using pc::add32;
using pc::div32;
using pc::mul32;
using pc::sub32;

constexpr int32_t UNIT = 16384;  // the tables' 1.0
constexpr int32_t SCALE = 128;   // object coordinates to working scale

// The multiples of 30 degrees, whose floating-point products land on or next to whole
// numbers, take these fixed values.
struct TableEntry {
  int g;
  int16_t sin, cos;
};
constexpr TableEntry EXACT[] = {{0, 0, 16383},    {30, 8192, 14188},    {60, 14188, 8191},
                                {90, 16383, 0},   {120, 14188, -8192},  {150, 8192, -14188},
                                {180, 0, -16383}, {210, -8191, -14188}, {240, -14188, -8191},
                                {270, -16383, 0}, {300, -14188, 8192},  {330, -8191, 14188}};

// (a*s + b*c) div 16384 and (a*c - b*s) div 16384 of one rotation pass.
int32_t turn_plus(int32_t a, int32_t b, int32_t s, int32_t c) {
  // With a = 128, b = 0 and s = 8192 (30 degrees) this gives 1048576 / 16384 = 64.
  return div32(add32(mul32(a, s), mul32(b, c)), UNIT);
}
int32_t turn_minus(int32_t a, int32_t b, int32_t s, int32_t c) {
  return div32(sub32(mul32(a, c), mul32(b, s)), UNIT);
}

void rotate_x() {
  const int32_t s = SINUS[XGRAD], c = COSINUS[XGRAD];
  for (int p = 1; p <= POINTS[CUROBJECT]; ++p) {
    const auto& v = XYZB[1][p];
    XYZB[2][p][1] = v[1];
    XYZB[2][p][2] = turn_plus(v[3], v[2], s, c);
    XYZB[2][p][3] = turn_minus(v[3], v[2], s, c);
  }
}

void rotate_y() {
  const int32_t s = SINUS[YGRAD], c = COSINUS[YGRAD];
  for (int p = 1; p <= POINTS[CUROBJECT]; ++p) {
    const auto& v = XYZB[2][p];
    XYZB[3][p][1] = turn_plus(v[3], v[1], s, c);
    XYZB[3][p][2] = v[2];
    XYZB[3][p][3] = turn_minus(v[3], v[1], s, c);
  }
}

void rotate_z() {
  const int32_t s = SINUS[ZGRAD], c = COSINUS[ZGRAD];
  for (int p = 1; p <= POINTS[CUROBJECT]; ++p) {
    const auto& v = XYZB[3][p];
    XYZB[4][p][1] = turn_plus(v[2], v[1], s, c);
    XYZB[4][p][2] = turn_minus(v[2], v[1], s, c);
    XYZB[4][p][3] = v[3];
  }
}

// Takes off one turn at most, so a step must stay below 360 to keep the angle a table index: 350 +
// 20 = 370 becomes 10.
int16_t wrap_angle(int16_t a) {
  if (a > 359) return pc::wrap16(a - 360);
  return a;
}

int16_t unwrap_negative(int16_t a) {
  if (a < 0) return pc::wrap16(a + 360);
  return a;
}

void advance_angles() {
  XGRAD = wrap_angle(pc::wrap16(XGRAD + DXGRAD));
  YGRAD = wrap_angle(pc::wrap16(YGRAD + DYGRAD));
  ZGRAD = wrap_angle(pc::wrap16(ZGRAD + DZGRAD));
  SGRAD = wrap_angle(pc::wrap16(SGRAD + 20));
  XGRAD = unwrap_negative(XGRAD);
  YGRAD = unwrap_negative(YGRAD);
  ZGRAD = unwrap_negative(ZGRAD);
}

// Object 3 flaps: the wing tips (8, 9) swing twice as far as the inner wings (6, 7, 10, 11).
void animate_object3() {
  // Offsets start from XYZ, not from the last frame, so they do not add up: at w = 8192 the tips
  // move by -4096, the inner wings by -1024.
  const int16_t w = SINUS[SGRAD];
  for (int p : {8, 9})
    XYZB[1][p][2] = sub32(sub32(mul32(XYZ[3][p][2], SCALE), pc::wrap16(w / 4)), 2048);
  for (int p : {6, 7, 10, 11}) XYZB[1][p][2] = sub32(mul32(XYZ[3][p][2], SCALE), pc::wrap16(w / 8));
}

}  // namespace

void INITVAR3D() {
  for (int g = 0; g < 360; ++g) {
    SINUS[g] = static_cast<int16_t>(std::sin(g / 180.0 * M_PI) * UNIT);
    COSINUS[g] = static_cast<int16_t>(std::cos(g / 180.0 * M_PI) * UNIT);
  }
  // Has to follow the loop, whose values it replaces: the sine of 90 degrees goes from 16384 to
  // 16383.
  for (auto e : EXACT) {
    SINUS[e.g] = e.sin;
    COSINUS[e.g] = e.cos;
  }
}

void INITCUROBJECT3D() {
  for (int p = 1; p <= POINTS[CUROBJECT]; ++p)
    for (int k = 1; k <= 3; ++k) XYZB[1][p][k] = mul32(XYZ[CUROBJECT][p][k], SCALE);
}

// Starts from the unrotated stage 1 with the full angles each time, so rounding errors do not
// build up over the frames.
void ROTATE3D() {
  rotate_x();
  rotate_y();
  rotate_z();
}

void TRANSFORM3D() {
  for (int p = 1; p <= POINTS[CUROBJECT]; ++p) {
    const auto& v = XYZB[4][p];
    int16_t ZDELTA = pc::wrap16(sub32(Z0, v[3]));
    // A point at depth Z0 would otherwise divide by zero.
    if (ZDELTA == 0) ZDELTA = 1;
    const int32_t qx = div32(mul32(Z0, v[1]), ZDELTA);
    const int32_t qy = div32(mul32(Z0, v[2]), ZDELTA);
    SX[p] = add32(pc::sar32(qx, ZOOMX), XM);
    SY[p] = add32(pc::sar32(qy, ZOOMY), YM);
  }
}

void DISPLAY3D(uint8_t C) {
  for (int l = 1; l <= LINES[CUROBJECT]; ++l) {
    const int p = LCON[CUROBJECT][l][1], q = LCON[CUROBJECT][l][2];
    LINE256(pc::wrap16(SX[p]), pc::wrap16(SY[p]), pc::wrap16(SX[q]), pc::wrap16(SY[q]), C);
  }
}

void OBJECTSTEP() {
  // SX and SY still hold the last step's picture, so it is redrawn in colour 0 before TRANSFORM3D
  // overwrites them; the first step has none.
  if (D3START) D3START = false;
  else DISPLAY3D(0);
  ROTATE3D();
  TRANSFORM3D();
  DISPLAY3D(COLORSCROLL ? 32 : pc::wrapu8(COLORI + 32));
  advance_angles();
  if (CUROBJECT == 3) animate_object3();
}

}  // namespace DEMO_NS
