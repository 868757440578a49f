/*
 * Joins the scroll text from string literals at compile time and copies it into the
 * length-prefixed lines that the scroller reads. Control bytes sit among the letters and steer
 * pauses and line changes. Each is a literal of its own, because a hex escape would take in a hex
 * digit that follows: PAUSE(9) gives E6 and then the character 9.
 */
#include "effects/scrolltext.h"

#include <string_view>

namespace DEMO_NS {

// Control bytes of the scroll text.
#define PAUSE(d) "\xE6" #d   // stand still for 10*(d+1) frames
// READSCROLLCHAR moves to the next line only on this byte, so every line must end with it.
#define EOL "\xF8"           // end of line
#define OBJECT_COUNT "\xFC"  // becomes the last object's digit at start-up

#ifdef TRILU_MOD
#define MUSIC_CREDIT \
  "THE MUSIC IS \"TRILUXOR THEME\" BY THE KORVO SOUND DEPT., PLAYED BY THE LIBXMP MODULE PLAYER ...   "
#define SPEED_QUESTION "AND HOW FAST WOULD ALL THIS RUN IF IT HAD BEEN WRITTEN IN ASSEMBLER? ...   "
#else
// Both builds define the same two macro names, so one table serves them.
#define MUSIC_CREDIT \
  "THE SOUND IS AN EXCERPT OF \"NIGHT DRIVE\" BY THE EXAMPLE BAND, PLAYED AS A SOUNDBLASTER SAMPLE LOOP ...   "
#define SPEED_QUESTION \
  "JUST IMAGINE HOW FAST THIS WOULD RUN IF IT WERE WRITTEN IN PURE ASSEMBLER! ...   "
#endif

// Laid out by hand: the formatter would break lines inside the control-byte macros.
// clang-format off
static constexpr std::string_view TEXT[15] = {
    {},
    "KORVO PRESENTS YOU         *** TRILUXOR V" DEMO_VERSION " ***         " PAUSE(9)
    "A LITTLE DEMO TO SHOW " EOL,
    "WHAT AN ORDINARY PC WITH A VGA CARD IS CAPABLE OF, AND ALL OF IT WRITTEN WITH A PLAIN "
    "PASCAL COMPILER ...   " EOL,
    MUSIC_CREDIT EOL,
    "PRESS SPACE TO ENABLE/DISABLE 3D-GRAPHICS," PAUSE(1) "       1 TO " OBJECT_COUNT
    " TO SELECT OBJECTS,       " PAUSE(1) EOL,
    "     +/- TO ENLARGE/SHRINK OBJECTS,    " PAUSE(1)
    "X/Y/Z, SHIFT X/Y/Z, CTRL X/Y/Z TO CONTROL ROTATION," PAUSE(1) EOL,
    "    C TO ENABLE/DISABLE COLOR-ROLLING,   " PAUSE(1) "S TO ENABLE/DISABLE STARFIELD MOTION, "
    PAUSE(1) EOL,
    "      F TO ENABLE/DISABLE FIREWORKS     " PAUSE(1) "... CONCEPT, " EOL,
    "CODE, OBJECT DESIGNS AND GRAPHICS BY KORVO (KORVO@EXAMPLE.ORG OR KORVO@EXAMPLE.NET)   "
    PAUSE(9) EOL,
    "THIS DEMO IS FREEWARE, 1994: COPY IT AND PASS IT ON AS YOU LIKE ...   " EOL,
    SPEED_QUESTION EOL,
    "... HOPE YOU ENJOY THE SHOW ... " EOL,
    "GREETINGS GO TO ANNA, BERND, CARLO, DIRK, ELKE, FRANK, " EOL,
    "GRETA, HEINZ, J\x99RG, KARIN AND TO ALL WHO KNOW ME ...          " EOL,
    "A NEW VERSION WITH BETTER SOUNDBLASTER MUSIC IS FOLLOWING SOON ... " EOL,
};
// clang-format on

void scrolltext_initial(pc_types::PStr* lines) {
  // PStr::of cuts at 255 characters; a longer line would lose its closing F8, and the reader would
  // not change lines there.
  for (int i = 1; i <= 14; ++i) lines[i] = pc_types::PStr::of(TEXT[i]);
}

}  // namespace DEMO_NS
