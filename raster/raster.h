// Clipped pixel, span and line drawing into the drawing area (rows 16..199), and its clear.
#pragma once
#include <cstdint>

#include "demo/build.h"

namespace DEMO_NS {

void PLOT13(int16_t X, int16_t Y, uint8_t C);
void SWAP256(int16_t& A, int16_t& B);
void LINEHOR256(int16_t X0, int16_t X1, int16_t Y, uint8_t COLOR);
void LINE256(int16_t X0, int16_t Y0, int16_t X1, int16_t Y1, uint16_t COLOR);
void CLEARSCREEN3D();

}  // namespace DEMO_NS
