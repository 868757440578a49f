#include "effects/stars.h"

#include "demo/state.h"
#include "effects/random.h"
#include "platform/types.h"
#include "raster/raster.h"

namespace DEMO_NS {

// New lateral coordinates at the start distance; the x draw comes before the z draw.
static void place_star(uint8_t s) {
  STARX[s] = pc::wrap16(RANDOM(61) - 30);
  STARY[s] = STARY0;
  STARZ[s] = pc::wrap16(RANDOM(61) - 30);
}

// The two routines keep the program's parameter name I, which hides the program-wide I.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

void INITCOORDSSTARS(uint8_t I) {
  place_star(I);
  STARSTART[I] = I;  // stars start one after another, one per frame
}

void NEWCOORDSSTARS(uint8_t I) {
  place_star(I);
  STARSTART[I] = 0;
}

#pragma GCC diagnostic pop

// Screen position of star s around the screen centre or the mirrored moving centre.
static void project_star(uint8_t s) {
  const int16_t p = pc::wrap16(pc::wrap16(STARX[s] * STARY0) / STARY[s]);
  const int16_t q = pc::wrap16(pc::wrap16(STARZ[s] * STARY0) / STARY[s]);
  if (STARFIELDMOTION) {
    STARXS[s] = pc::wrap16(pc::sub32(2 * p + 320, XM));
    STARYS[s] = pc::wrap16(pc::sub32(q + 200, YM));
  } else {
    STARXS[s] = pc::wrap16(2 * p + 160);
    STARYS[s] = pc::wrap16(q + 100);
  }
}

static bool star_outside(uint8_t s) {
  return STARY[s] < 0 || STARXS[s] < 0 || STARXS[s] > 319 || STARYS[s] < 16 || STARYS[s] > 199;
}

static void move_star(uint8_t s) {
  if (STARY[s] != 0) project_star(s);
  else STARXS[s] = -1;
  if (star_outside(s)) {
    NEWCOORDSSTARS(s);
    return;
  }
  PLOT13(STARXS[s], STARYS[s], pc::wrapu8(31 - STARY[s] / 20));
  STARY[s] = pc::wrap16(STARY[s] - 5);
}

void STARSTEP() {
  const uint8_t last = STARNO;
  for (STARI = 1; STARI <= last && STARI != 0; ++STARI) {
    PLOT13(STARXS[STARI], STARYS[STARI], 0);
    if (STARSTART[STARI] != 0) STARSTART[STARI] = pc::wrap16(STARSTART[STARI] - 1);
    else move_star(STARI);
  }
}

}  // namespace DEMO_NS
