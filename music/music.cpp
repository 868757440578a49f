/*
 * Passes the port found by IDENTIFYSB, or 0x42 when it returns 0, to the module player, and pauses
 * two seconds on load result 2.
 */
#include "music/music.h"

#include "demo/state.h"
#include "platform/dos/console.h"
#include "platform/libs/modkit.h"

namespace DEMO_NS {

void MUSICSTART() {
  SBPORT = pc::modkit::IDENTIFYSB();
  if (SBPORT == 0) SBPORT = 0x42;
  SBLOAD = pc::modkit::DOIT("triluxor.mod", SBPORT, 0, 8000);
  if (SBLOAD == 2) {
    pc::console::writeln("You need more memory, MOD-File couldn't be loaded!");
    pc::console::delay(2000);
  }
}

void MUSICSTOP() { pc::modkit::ENDIT(); }

}  // namespace DEMO_NS
