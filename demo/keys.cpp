/*
 * Reads at most one waiting key per call and turns it into changes of the shared state that the
 * other steps of the frame loop act on. The key goes through command() and then choose_object():
 * digits match no case in the first, and the second ignores characters outside its range. The
 * result is true for Esc alone, which ends the loop in MAIN().
 */
#include "demo/keys.h"

#include "demo/state.h"
#include "objects/object3d.h"
#include "platform/dos/console.h"
#include "raster/raster.h"

namespace DEMO_NS {

namespace {

constexpr uint8_t CTRL_X = 24, CTRL_Y = 25, CTRL_Z = 26, ESC = 27;

void toggle_fireworks() {
  EXPLOSIONS = !EXPLOSIONS;
  if (EXPLOSIONS) EXPLOSIONSTATE = 0;
  else CLEARSCREEN3D();
}

void toggle_object() {
  D3ON = !D3ON;
  CLEARSCREEN3D();
  if (D3ON) {
    STARNO = 20;
  } else {
    DISPLAY3D(0);
    STARNO = 40;
  }
}

void step_up(int8_t& d) {
  // Stops at 127, where one more step would wrap to -128 and flip the sign.
  if (d < 127) d = pc::wrap8(d + 1);
}

void step_down(int8_t& d) {
  if (d > -128) d = pc::wrap8(d - 1);
}

void zoom_in() {
  // Testing ZOOMX is enough: INITALL() starts both at 8 and they move together, so both stay
  // within 6..10.
  if (ZOOMX > 6) {
    ZOOMX = pc::wrapu8(ZOOMX - 1);
    ZOOMY = pc::wrapu8(ZOOMY - 1);
  }
}

void zoom_out() {
  if (ZOOMX < 10) {
    ZOOMX = pc::wrapu8(ZOOMX + 1);
    ZOOMY = pc::wrapu8(ZOOMY + 1);
  }
}

// The command of one character; true for Esc.
bool command(uint8_t C) {
  switch (C) {
    case 'f':
    case 'F': toggle_fireworks(); break;
    case 's':
    case 'S': STARFIELDMOTION = !STARFIELDMOTION; break;
    case 'X': step_up(DXGRAD); break;
    case 'x': step_down(DXGRAD); break;
    case CTRL_X: DXGRAD = 0; break;
    case 'Y': step_up(DYGRAD); break;
    case 'y': step_down(DYGRAD); break;
    case CTRL_Y: DYGRAD = 0; break;
    case 'Z': step_up(DZGRAD); break;
    case 'z': step_down(DZGRAD); break;
    case CTRL_Z: DZGRAD = 0; break;
    case 'C':
    case 'c': COLORSCROLL = !COLORSCROLL; break;
    case '+': zoom_in(); break;
    case '-': zoom_out(); break;
    case ' ': toggle_object(); break;
    case ESC: return true;
    default: break;
  }
  return false;
}

// "1" up to OBJECTSCHAR choose an object: it is prepared and projected, not yet drawn.
void choose_object(uint8_t C) {
  // OBJECTSCHAR is a character, not a count: if it is '3', the keys '1' to '3' pass.
  if (C < '1' || C > OBJECTSCHAR) return;
  CUROBJECT = pc::wrapu8(C - '0');
  if (D3ON) CLEARSCREEN3D();
  INITCUROBJECT3D();
  ROTATE3D();
  TRANSFORM3D();
}

}  // namespace

bool ESCAPE() {
  if (!pc::console::keypressed()) return false;
  const uint8_t C = pc::console::readkey();
  const bool esc = command(C);
  choose_object(C);
  return esc;
}

}  // namespace DEMO_NS
