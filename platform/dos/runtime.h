// The run-time library's program end: the exit-procedure chain, Halt and the run-time error
// report.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// Code address of a call site as the error report shows it (segment:offset).
struct CodeAddr {
  uint16_t seg, off;
};

// The exit-procedure chain: Halt calls ExitProc until it is nil; each procedure may install
// the one it replaced, so the chain runs newest first.
using ExitProcFn = void (*)();
extern ExitProcFn ExitProc;

// Ends the program: runs the exit procedures, leaves graphics, and, for a run-time error,
// writes "Runtime error NNN at SSSS:OOOO." to the console. Unwinds to program_main.
[[noreturn]] void halt(int code);
[[noreturn]] void run_error(int code, CodeAddr at);
// Stops with a run-time error when err is not 0 ({$I+} after a file operation).
void io_check(int err, CodeAddr at);

// The file named by the last open before a run-time error ended the program (the file that
// error is about); empty when the program ended without one. The desktop launcher's hint.
const std::string& run_error_file();

// Thrown by halt; the program's main returns its code.
struct ProgramEnd {
  int code;
};

}  // namespace pc
