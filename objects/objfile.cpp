#include "objects/objfile.h"

#include <string>

#include "demo/state.h"
#include "objects/t_string.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/runtime.h"

namespace DEMO_NS {

namespace {

// Code addresses of the object file's operations, for the run-time error report.
constexpr pc::CodeAddr AT_OBJ_OPEN{0x0000, 0x0A3C};
constexpr pc::CodeAddr AT_OBJ_READ{0x0000, 0x0A0B};
constexpr pc::CodeAddr AT_OBJ_CLOSE{0x0000, 0x0D52};

// Departure: a file beyond the store's fixed limits cannot be held as the original holds its
// data; it ends the program with this code after one line saying where and why (65: the
// input data is incorrect).
constexpr int EXIT_BAD_OBJECT_FILE = 65;

struct ObjectFile {
  pc::File f;
  std::string name;
  int line_no = 0;
};
ObjectFile OBJFILE;

[[noreturn]] void beyond_limit(const std::string& what) {
  pc::console::writeln(OBJFILE.name + ", line " + std::to_string(OBJFILE.line_no) + ": " + what);
  pc::file_close(OBJFILE.f);
  pc::halt(EXIT_BAD_OBJECT_FILE);
}

// The next line that is neither a comment nor empty. The end of the file reads as a
// separator, so it closes whatever section is open and ends the objects.
PStr READLINE() {
  std::string line;
  while (!pc::file_text_eof(OBJFILE.f)) {
    pc::io_check(pc::file_read_line(OBJFILE.f, line), AT_OBJ_READ);
    ++OBJFILE.line_no;
    if (!line.empty() && line[0] != '%') return PStr::of(line);
  }
  return PStr::of("#");
}

bool is_separator(const PStr& line) { return line[1] == '#'; }

int comma_pos(const PStr& s) {
  for (int i = 1; i <= s.len(); ++i)
    if (s[i] == ',') return i;
  return 0;
}

// Splits off the text before the first comma as a number; the line loses it and its comma.
int16_t take_field(PStr& line) {
  int p = comma_pos(line);
  int16_t v = FVAL(LEFT(line, pc::wrap16(p - 1)));
  line = RIGHT(line, pc::wrap16(line.len() - p));
  return v;
}

void append_comma(PStr& line) {
  if (line.len() < 255) line[++line[0]] = ',';
}

void read_points() {
  int16_t PI = 1;
  for (PStr line = READLINE(); !is_separator(line); line = READLINE()) {
    if (PI > MAXPOINTS) beyond_limit("more than 100 points in object " + std::to_string(CUROBJECT));
    append_comma(line);
    for (int k = 1; k <= 3; ++k) XYZ[CUROBJECT][PI][k] = take_field(line);
    ++PI;
  }
  POINTS[CUROBJECT] = pc::wrap16(PI - 1);
}

void check_edge_ends(int16_t LI) {
  for (int k = 1; k <= 2; ++k) {
    int16_t p = LCON[CUROBJECT][LI][k];
    if (p < 1 || p > POINTS[CUROBJECT])
      beyond_limit("edge names point " + std::to_string(p) + ", object " +
                   std::to_string(CUROBJECT) + " has points 1 to " +
                   std::to_string(POINTS[CUROBJECT]));
  }
}

void read_edges() {
  int16_t LI = 1;
  for (PStr line = READLINE(); !is_separator(line); line = READLINE()) {
    if (LI > MAXLINES) beyond_limit("more than 100 edges in object " + std::to_string(CUROBJECT));
    append_comma(line);
    for (int k = 1; k <= 2; ++k) LCON[CUROBJECT][LI][k] = take_field(line);
    check_edge_ends(LI);
    ++LI;
  }
  LINES[CUROBJECT] = pc::wrap16(LI - 1);
}

void read_object(const PStr& header) {
  if (CUROBJECT > MAXOBJECTS) beyond_limit("more than 10 objects");
  ANIM[CUROBJECT] = FVAL(header) == 1;
  read_points();
  read_edges();
  ++CUROBJECT;
}

}  // namespace

void READDATA3D(std::string_view FILENAME) {
  OBJFILE = {};
  OBJFILE.name = std::string(FILENAME);
  pc::io_check(pc::file_open(OBJFILE.f, OBJFILE.name, pc::OpenMode::Read), AT_OBJ_OPEN);
  bool TOTALREADEND = false;
  CUROBJECT = 1;
  do {
    PStr line = READLINE();
    if (is_separator(line)) TOTALREADEND = true;
    else read_object(line);
  } while (!TOTALREADEND && !pc::file_text_eof(OBJFILE.f));
  OBJECTS = pc::wrapu8(CUROBJECT - 1);
  OBJECTSCHAR = pc::wrapu8('0' + OBJECTS);
  pc::io_check(pc::file_close(OBJFILE.f), AT_OBJ_CLOSE);
}

}  // namespace DEMO_NS
