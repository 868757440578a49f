#include "demo/titlepage.h"

#include "demo/state.h"
#include "evbios/evbios.h"
#include "objects/object3d.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace DEMO_NS {

namespace con = pc::console;

void TITLEPAGE() {
  con::clrscr();
  con::writeln("TRILUXOR V" DEMO_VERSION);
  if (!ISVGA()) {
    con::writeln("Sorry, you need a VGA-adapter!");
    pc::halt(1);
  }
  INITVAR3D();
  con::write("Initialized, press any key...");
  KEY = con::readkey();
}

}  // namespace DEMO_NS
