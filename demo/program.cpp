/*
 * Runs the whole demo: the state is reset, the font and object files are loaded, the title page is
 * shown, INITALL() sets the start values and MAIN() repeats the frame steps until Esc. The steps
 * take almost no arguments and work on the one global state record instead. The build macro
 * decides whether the sound is module music or a repeated sample.
 */
#include "demo/program.h"

#include "demo/keys.h"
#include "demo/state.h"
#include "demo/titlepage.h"
#include "effects/colors.h"
#include "effects/fireworks.h"
#include "effects/random.h"
#include "effects/scroller.h"
#include "effects/stars.h"
#include "evbios/evbios.h"
#include "evspec/evspec.h"
#include "objects/object3d.h"
#include "objects/objfile.h"
#include "platform/dos/bios.h"
#include "platform/dos/console.h"
#include "platform/dos/runtime.h"
#include "platform/types.h"
#ifdef TRILU_MOD
#include "music/music.h"
#include "platform/libs/modkit.h"
#else
#include "vocplay/vocplay.h"
#endif

namespace DEMO_NS {

static_assert(sizeof(ProgramData) <= 0x10000, "the program's data must fit one segment");

static void sound_start() {
#ifdef TRILU_MOD
  MUSICSTART();
#else
  SOUNDBLASTER = true;
  SAMPLELOADED = false;
  // Zero means the driver started; with any other result SAMPLELOADED stays false and MAIN() never
  // plays the sample.
  VOCTEST = VOCINITDRIVER();
  SOUNDBLASTER = (VOCTEST == 0);
  if (SOUNDBLASTER) SAMPLELOADED = LOADVOCTOMEM("triluxor.voc", VOCMEM);
#endif
}

// The BIOS block read of DAC entries 32..54 into PALETTE.
static void read_palette() {
  REGS.set_AH(0x10);
  REGS.set_AL(0x17);
  REGS.BX = 32;
  REGS.CX = 23;
  REGS.ES = data_segment();
  REGS.DX = data_offset(&PALETTE);
  pc::int10(REGS);
}

void INITALL() {
  sound_start();
  SETVIDEOMODE(0x13);
  read_palette();
  FIRSTROW(8);
  XGRAD = 0;
  YGRAD = 0;
  ZGRAD = 0;
  XSGRAD = 0;
  YSGRAD = 0;
  SGRAD = 0;
  DXGRAD = 2;
  DYGRAD = 5;
  DZGRAD = 2;
  ZOOMX = 8;
  ZOOMY = 8;
  D3ON = false;
  CUROBJECT = 1;
  INITCUROBJECT3D();
  XOFFSET = 8;
  SINUSLINE = 0;
  SINUSFLAG = false;
  SCROLLTEXTI = 1;
  SCROLLTEXTLINE = 1;
  SCROLLWAIT = 0;
  COLORI = 0;
  COLORSCROLL = true;
  STARFIELDMOTION = false;
  for (STARI = 1; STARI <= STARNO; ++STARI) INITCOORDSSTARS(STARI);
  EXPLOSIONS = false;
  EXPLOSIONSTATE = 0;
  // 0xFC in the scroll text is a placeholder for the highest key choose_object() accepts.
  for (I = 1; I <= MAXSCROLLLINES; ++I)
    for (J = 1; J <= SCROLLTEXT[I].len(); ++J)
      if (SCROLLTEXT[I][J] == 0xFC) SCROLLTEXT[I][J] = OBJECTSCHAR;
}

static void moving_centre() {
  // Both angles must stay within 0..359 to index SINUS: 355 + 5 gives 360, which becomes 0. One
  // angle repeats after 72 frames and the other after 60, so the whole path repeats after 360.
  XSGRAD = pc::wrap16(XSGRAD + 5);
  YSGRAD = pc::wrap16(YSGRAD + 6);
  if (XSGRAD > 359) XSGRAD = pc::wrap16(XSGRAD - 360);
  if (YSGRAD > 359) YSGRAD = pc::wrap16(YSGRAD - 360);
  // 16-bit sum of a truncating division, widened with its sign.
  XM = pc::wrap16(SINUS[XSGRAD] / 256 + 160);
  // The division rounds towards zero: -300 / 256 is -1 and gives 99, where a right shift would
  // give 98.
  YM = pc::wrap16(SINUS[YSGRAD] / 256 + 100);
}

void MAIN() {
  bool done = false;
  while (!done) {
#ifdef TRILU_VOX
    const uint16_t status = VOICESTATUSWORD;  // one 16-bit read a frame
    // Starting the sample again whenever the status is back at zero keeps it looping.
    if (SAMPLELOADED && SOUNDBLASTER && status == 0) VOCOUTPUT(VOCMEM);
#endif
    SCROLLFETCHSTEP();
    if (COLORSCROLL) SCROLLCOLOR();
    else WAITVRETRACE();
    SCROLLBANDSTEP();
    SCROLLBOUNCESTEP();
    moving_centre();
    STARSTEP();
    if (D3ON) OBJECTSTEP();
    if (EXPLOSIONS) HANDLEEXPLOSIONS();
    done = ESCAPE();
  }
#ifdef TRILU_MOD
  MUSICSTOP();
#endif
}

// Library start-ups that run before the demo's own code.
static void startup() {
  pc::console::record_start_mode();
#ifdef TRILU_MOD
  pc::modkit::set_heap_limit(600000);
#else
  VOCPLAYSTARTUP();
#endif
}

int program_main() {
  state_reset();
  RANDSEED = 0;
  try {
    startup();
    LOADFONT("triluxor.fnt");
    READDATA3D("triluxor.3dd");
    TITLEPAGE();
    INITALL();
    MAIN();
    pc::console::restore_start_mode();
    pc::halt(0);
  } catch (const pc::ProgramEnd& end) {
    // The normal end also comes this way, through halt(0); a host can end the run early by
    // throwing ProgramEnd.
    return end.code;
  }
}

}  // namespace DEMO_NS
