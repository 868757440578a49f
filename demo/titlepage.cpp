/*
 * Shows the text page in a fixed order: name, VGA test, key help, sound and speed advice, then the
 * 3D set-up and a key wait. The wording depends on TRILU_MOD, while both builds print the same
 * number of rows. The key that ends the page stays in KEY, and a failed VGA test ends the program
 * through pc::halt.
 */
#include "demo/titlepage.h"

#include "demo/state.h"
#include "evbios/evbios.h"
#include "objects/object3d.h"
#include "platform/dos/console.h"
#include "platform/dos/runtime.h"

namespace DEMO_NS {

namespace con = pc::console;

namespace {

constexpr int EXIT_NO_VGA = 1;

void identification() {
  con::writeln("TRILUXOR V" DEMO_VERSION " (C) 1994 by KORVO");
  con::writeln("Write to: KORVO, 1 Example Road, Nowhere Town, Fictionland");
#ifdef TRILU_MOD
  con::writeln("Mail: korvo@example.org    Web: http://www.example.org/triluxor");
#else
  // An empty row replaces the mail row, so the page keeps its height in both builds.
  con::writeln();
#endif
}

void instructions() {
  con::writeln("Short Instructions:");
  con::writeln("Press SPACE during demo to enable/disable 3D-Vector-Graphics.");
  con::writeln("Press ESC during demo to stop...");
  con::writeln("Press +/- to enlarge/shrink 3D-Objects.");
  con::write("Press 1 to ");
  // The upper limit is known only at run time, so this row is put together from three writes.
  con::write_char(OBJECTSCHAR);
  con::writeln(" to select different objects.");
  con::writeln("Press X/Y/Z to increase x/y/z-rotation clockwise.");
  con::writeln("Press SHIFT X/Y/Z to x/y/z-increase rotation countclockwise.");
  con::writeln("Press CTRL X/Y/Z to stop x/y/z-rotation.");
  con::writeln("Press C to enable/disable color-rolling.");
  con::writeln("Press S to enable/disable starfield motion.");
  con::writeln("Press F to enable/disable fireworks.");
  con::writeln();
}

void sound_and_speed_advice() {
#ifdef TRILU_MOD
  con::writeln("If you have a Soundblaster card, the MOD-player will use it, otherwise");
  con::writeln("the internal speaker is used...");
#else
  con::writeln("If you have a Soundblaster card, you should hear a sample loop.");
  con::writeln("When not, try to install the CT-VOICE.DRV to your I/O-Adress!");
#endif
  con::writeln("You should use a 16-MHz-AT or faster machines; with slower machines you get");
  con::writeln("jerky results! For complex 3D-vector-graphics with big zoom factor you");
  con::writeln("should even use faster machines (386-20 etc...)");
  con::writeln("To speed up display, make 3D-objects smaller with '-', switch off");
  con::writeln("color-rolling with 'C' and disable firework with 'F' (if enabled)!");
  con::writeln();
}

}  // namespace

void TITLEPAGE() {
  con::clrscr();
  identification();
  // Tested before the long text, so that without VGA only the identification and the apology
  // appear.
  if (!ISVGA()) {
    con::writeln("Sorry, you need a VGA-adapter!");
    pc::halt(EXIT_NO_VGA);
  }
  instructions();
  sound_and_speed_advice();
  // The rows above add up to 3 + 12 + 8 = 23, so this is row 24. The prompt takes row 25 and is
  // written without a line end, which keeps a 25-row screen from scrolling.
  con::writeln("Initializing, please stand by...");
  INITVAR3D();
  con::write("Initialized, press any key...");
  KEY = con::readkey();
  if (!ISVGA()) {
    con::writeln();
    con::writeln("Sorry! You need a VGA-card to run TRILUXOR!");
    pc::halt(EXIT_NO_VGA);
  }
}

}  // namespace DEMO_NS
