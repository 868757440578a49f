#include "effects/scroller.h"

#include <cstring>
#include <string>

#include "demo/state.h"
#include "evspec/evspec.h"
#include "objects/t_string.h"
#include "platform/dos/dos.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/memory.h"
#include "platform/types.h"

namespace DEMO_NS {

namespace {

constexpr uint32_t FONT_SIZE = sizeof FONTARRAY;  // 256 glyphs of 8x8 bytes
constexpr uint8_t PAUSE_CODE = 0xE6;
constexpr uint8_t END_OF_LINE = 0xF8;
constexpr int BAND_ROWS = 8;
constexpr int ROW = 320;

// Code addresses of the font's file operations, for the run-time error report.
constexpr pc::CodeAddr AT_FONT_OPEN{0x0000, 0x0061};
constexpr pc::CodeAddr AT_FONT_READ{0x0000, 0x0083};
constexpr pc::CodeAddr AT_FONT_CLOSE{0x0000, 0x0092};

// Rows of the scroller's own that take the row moves while the text stands, so that a
// paused frame costs what a moving one does.
uint8_t scratch_rows[BAND_ROWS * ROW];

// Offset into the rolling range (0..22) of glyph row `row` at the current colour step.
uint8_t row_colour(int row) { return pc::wrapu8((COLORI + 7 - row) % 23); }

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

int16_t digit_value(uint8_t c) { return FVAL(PStr::of(std::string(1, static_cast<char>(c)))); }

void advance_colour_step() {
  COLORI = pc::wrapu8(COLORI + 1);
  if (COLORI > 22) COLORI = 0;
}

// Every band row two pixels to the left; columns 318 and 319 keep their bytes.
void move_rows(uint8_t* rows) {
  for (SCREENLINE = 0; SCREENLINE < BAND_ROWS; ++SCREENLINE) {
    uint8_t* row = rows + SCREENLINE * ROW;
    std::memmove(row, row + 2, ROW - 2);
  }
}

}  // namespace

void LOADFONT(std::string_view FILENAME) {
  pc::File f;
  pc::io_check(pc::file_open(f, std::string(FILENAME), pc::OpenMode::Read), AT_FONT_OPEN);
  uint32_t got = 0;
  pc::io_check(pc::file_block_read(f, FONTARRAY, FONT_SIZE, got), AT_FONT_READ);
  if (got != FONT_SIZE) pc::run_error(pc::ioerr::DISK_READ, AT_FONT_READ);
  pc::io_check(pc::file_close(f), AT_FONT_CLOSE);
}

uint8_t READSCROLLCHAR() {
  uint8_t c = SCROLLTEXT[SCROLLTEXTLINE][SCROLLTEXTI];
  if (c == END_OF_LINE) {
    SCROLLTEXTI = 1;
    SCROLLTEXTLINE = pc::wrapu8(SCROLLTEXTLINE + 1);
    if (SCROLLTEXTLINE > MAXSCROLLLINES) SCROLLTEXTLINE = 1;
    c = SCROLLTEXT[SCROLLTEXTLINE][1];
  }
  SCROLLTEXTI = pc::wrapu8(SCROLLTEXTI + 1);
  return c;
}

#ifdef TRILU_MOD
// The next character; a pause code and its digit become a space and start the pause.
static void fetch_char() {
  SCROLLCHAR = READSCROLLCHAR();
  if (SCROLLCHAR == PAUSE_CODE) {
    SCROLLCHAR = READSCROLLCHAR();
    if (is_digit(SCROLLCHAR)) {
      SCROLLWAIT = pc::wrap16((digit_value(SCROLLCHAR) + 1) * 10);
      SCROLLCHAR = ' ';
    }
  }
}

// The current character's next two glyph columns at band columns 313 and 314.
static void draw_columns() {
  for (I = 0; I < 8; ++I)
    for (J = 0; J < 2; ++J) {
      OFFSET = pc::wrapu16(I * ROW + 313 + J);
      if (FONTARRAY[SCROLLCHAR][I][XOFFSET + J] != 0)
        pc::video()[OFFSET] = pc::wrapu8(row_colour(I) + 32);
    }
}
#else
// The next character, drawn whole at once; a pause code and its digit draw nothing.
static void fetch_char() {
  SCROLLCHAR = READSCROLLCHAR();
  if (SCROLLCHAR == PAUSE_CODE) {
    const uint8_t d = READSCROLLCHAR();
    if (is_digit(d)) SCROLLWAIT = pc::wrap16((digit_value(d) + 1) * 10);
    return;
  }
  WRITECHAR(SCROLLCHAR, 311, 0, 0xFF, 0);
  for (I = 0; I < 8; ++I)
    for (J = 0; J < 8; ++J) {
      OFFSET = pc::wrapu16(ROW * I + 311 + J);
      uint8_t& px = pc::video()[OFFSET];
      if (px > 0) px = pc::wrapu8((px & row_colour(I)) + 32);
    }
}

void WRITECHAR(uint8_t WC, int16_t WX, int16_t WY, uint8_t WCF, uint8_t) {
  for (int WI = 0; WI < 8; ++WI)
    for (int WJ = 0; WJ < 8; ++WJ)
      pc::video()[pc::wrapu16((WI + WY) * ROW + WX + WJ)] = FONTARRAY[WC][WI][WJ] & WCF;
}
#endif

void SCROLLFETCHSTEP() {
  if (SCROLLWAIT != 0) {
    SCROLLWAIT = pc::wrap16(SCROLLWAIT - 1);
    return;
  }
  if (XOFFSET != 8) return;
  fetch_char();
  advance_colour_step();
  XOFFSET = 0;
}

void SCROLLBANDSTEP() {
  if (SCROLLWAIT > 0) {
    move_rows(scratch_rows);
    return;
  }
  move_rows(pc::video());
#ifdef TRILU_MOD
  draw_columns();
#endif
  XOFFSET = pc::wrapu8(XOFFSET + 2);
}

void SCROLLBOUNCESTEP() {
  VGASETSPLIT(SINUSTABLE[SINUSLINE]);
  SINUSFLAG = !SINUSFLAG;
  if (SINUSFLAG) {
    SINUSLINE = pc::wrapu8(SINUSLINE + 1);
    if (SINUSLINE == 20) SINUSLINE = 0;
  }
}

}  // namespace DEMO_NS
