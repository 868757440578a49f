// Program-wide state: every variable and named constant of the demo, declared once from
// state_table.inc. The variables live in one record, which is the program's data segment
// of the emulated PC (BIOS calls given ES:DX reach it), and each has its own name.
#pragma once
#include "demo/build.h"
#include "demo/types.h"

namespace DEMO_NS {

using namespace pc_types;

constexpr int MAXOBJECTS = 10;
constexpr int MAXPOINTS = 100;
constexpr int MAXLINES = 100;
constexpr int MAXSTARS = 50;
constexpr int MAXSCROLLLINES = 14;
constexpr uint8_t COUNTERDEFAULT = 16;
constexpr uint8_t INCFLAGDEFAULT = 2;

struct ProgramData {
#define STATE_VAR(type, name, dims, ...) type name dims = __VA_ARGS__;
#include "demo/state_table.inc"
#undef STATE_VAR
};

extern ProgramData G;

#define STATE_VAR(type, name, dims, ...) inline auto& name = G.name;
#include "demo/state_table.inc"
#undef STATE_VAR

// Every variable back to its start value (program start), and the record mapped as the
// program's data segment. Tests call it before each run.
void state_reset();
// The data segment's number and a variable's offset in it, for ES:DX-style arguments.
uint16_t data_segment();
uint16_t data_offset(const void* var);

}  // namespace DEMO_NS
