// The object file reader on any text, then every object it accepts turned, projected and
// drawn at the largest zoom: the store stays within its limits and the drawing within the
// drawing area.
#include "demo/state.h"
#include "fuzz/fuzz_support.h"
#include "objects/object3d.h"
#include "objects/objfile.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/memory.h"

using fuzzing::require;
using namespace trilumod;

namespace {

constexpr uint32_t DRAWING_START = 16 * 320, FRAME_END = 64000;

void check_store() {
  require(OBJECTS <= MAXOBJECTS, "at most ten objects");
  require(OBJECTSCHAR == '0' + OBJECTS, "the object key follows the count");
  for (int o = 1; o <= OBJECTS; ++o) {
    require(POINTS[o] >= 0 && POINTS[o] <= MAXPOINTS, "points within the store");
    require(LINES[o] >= 0 && LINES[o] <= MAXLINES, "edges within the store");
    for (int l = 1; l <= LINES[o]; ++l)
      for (int k = 1; k <= 2; ++k)
        require(LCON[o][l][k] >= 1 && LCON[o][l][k] <= POINTS[o], "edge ends are points");
  }
}

// A few object steps of each object, as the frame loop makes them.
void draw_every_object() {
  INITVAR3D();
  ZOOMX = ZOOMY = 6;
  DXGRAD = 2;
  DYGRAD = 5;
  DZGRAD = 2;
  XM = 160;
  YM = 100;
  for (CUROBJECT = 1; CUROBJECT <= OBJECTS; ++CUROBJECT) {
    INITCUROBJECT3D();
    D3START = true;
    for (int step = 0; step < 3; ++step) OBJECTSTEP();
  }
}

void check_outside_drawing_area() {
  const uint8_t* v = pc::video();
  for (uint32_t a = 0; a < DRAWING_START; ++a) require(v[a] == 0, "drawing above row 16");
  for (uint32_t a = FRAME_END; a < pc::VIDEO_SIZE; ++a)
    require(v[a] == 0, "drawing past the frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::warm_machine();
  state_reset();
  fuzzing::write_input("triluxor.3dd", data, size);
  int code = -1;
  fuzzing::in_workdir([&] {
    try {
      READDATA3D("triluxor.3dd");
    } catch (const pc::ProgramEnd& end) {
      code = end.code;
    }
  });
  if (code != -1) return 0;  // rejected with its message: a valid outcome
  check_store();
  draw_every_object();
  check_outside_drawing_area();
  return 0;
}
