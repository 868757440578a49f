#include "effects/fireworks.h"

#include "demo/state.h"
#include "effects/random.h"
#include "platform/types.h"
#include "raster/raster.h"

namespace DEMO_NS {

namespace {

Particle& head() { return PARTS[0][0]; }
Particle& one_ago() { return PARTS[0][1]; }
Particle& two_ago() { return PARTS[0][2]; }

// The trail from the head to where it was two frames ago.
void draw_trail(uint8_t colour) {
  LINE256(pc::wrap16(head().X), pc::wrap16(head().Y), pc::wrap16(two_ago().X),
          pc::wrap16(two_ago().Y), colour);
}

// A new rocket at the middle of the bottom edge.
void launch() {
  head().X = 160;
  head().Y = 200;
  head().DX = pc::wrap8(RANDOM(7) - 3);
  head().DY = pc::wrap8(-RANDOM(3) - 11);
  one_ago().X = 160;
  one_ago().Y = 200;
  two_ago().X = 160;
  two_ago().Y = 200;
  EXPLOSIONSTATE = 1;
  INCFLAG = INCFLAGDEFAULT;
}

// Gravity acts on every second call.
bool gravity_now() {
  INCFLAG = pc::wrapu8(INCFLAG - 1);
  return INCFLAG == 0;
}

void step(Particle& p, bool gravity) {
  if (gravity) p.DY = pc::wrap8(p.DY + 1);
  p.X = pc::wrapu16(p.X + p.DX);
  p.Y = pc::wrapu16(p.Y + p.DY);
}

void rise() {
  if (gravity_now()) {
    head().DY = pc::wrap8(head().DY + 1);
    INCFLAG = INCFLAGDEFAULT;
  }
  draw_trail(0);
  two_ago().X = one_ago().X;
  two_ago().Y = one_ago().Y;
  one_ago().X = head().X;
  one_ago().Y = head().Y;
  step(head(), false);
  draw_trail(32);
  if (head().DY > 5) EXPLOSIONSTATE = 2;
}

void burst_setup() {
  INCFLAG = INCFLAGDEFAULT;
  draw_trail(0);
  DELAYCOUNTER = COUNTERDEFAULT;
  RANDOM(24);  // drawn and not used; it keeps the sequence of draws
  NOOFPARTS = pc::wrapu8(RANDOM(16) + 16);
  ORIGIN = {head().X, head().Y};
  for (I = 0; I <= NOOFPARTS; ++I) {
    Particle& p = PARTS[0][I];
    p.X = ORIGIN.X;
    p.Y = ORIGIN.Y;
    p.DX = pc::wrap8(RANDOM(7) - 3);
    p.DY = pc::wrap8(RANDOM(14) - 7);
    if (p.DX == 0) p.DX = 1;
    PARTS[1][I] = p;
  }
  INCFLAG = INCFLAGDEFAULT;
  EXPLOSIONSTATE = 3;
}

// The erasing set follows the drawing set 16 frames late and clears its pixels.
void move_erasing_set(bool gravity) {
  for (I = 0; I <= NOOFPARTS; ++I) {
    Particle& p = PARTS[1][I];
    step(p, gravity);
    if (p.X > 319 || p.Y > 199) OUTOFBORDERS = pc::wrapu8(OUTOFBORDERS + 1);
    else PLOT13(pc::wrap16(p.X), pc::wrap16(p.Y), 0);
  }
}

void burst() {
  OUTOFBORDERS = 0;
  const bool gravity = gravity_now();
  for (I = 0; I <= NOOFPARTS; ++I) {
    Particle& p = PARTS[0][I];
    step(p, gravity);
    COLOR = pc::wrapu8(I % 24 + 32);
    PLOT13(pc::wrap16(p.X), pc::wrap16(p.Y), COLOR);
  }
  if (DELAYCOUNTER > 0) DELAYCOUNTER = pc::wrapu8(DELAYCOUNTER - 1);
  else move_erasing_set(gravity);
  if (OUTOFBORDERS > NOOFPARTS) EXPLOSIONSTATE = 0;
  if (INCFLAG == 0) INCFLAG = INCFLAGDEFAULT;
}

}  // namespace

void HANDLEEXPLOSIONS() {
  switch (EXPLOSIONSTATE) {
    case 0: launch(); break;
    case 1: rise(); break;
    case 2: burst_setup(); break;
    case 3: burst(); break;
    default: break;
  }
}

}  // namespace DEMO_NS
