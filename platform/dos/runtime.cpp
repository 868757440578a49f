/*
 * Ends the program by one path for normal halts and run-time errors alike: exit procedures, text
 * mode, error report, console restore, then an exception that unwinds to the catcher.
 */
#include "platform/dos/runtime.h"

#include <cstdio>

#include "platform/dos/bios.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host.h"

namespace pc {

ExitProcFn ExitProc = nullptr;

namespace {

std::string g_error_file;

[[noreturn]] void finish(int code, const CodeAddr* error_at) {
  while (ExitProc) {
    const ExitProcFn p = ExitProc;
    // Cleared before the call, so the loop ends unless the procedure installs another one.
    ExitProc = nullptr;
    p();
  }
  if (vga().graphics) {
    Registers r{};
    r.AX = MODE_TEXT80;
    int10(r);
  }
  // A normal halt empties the name, so none lingers from an earlier run.
  g_error_file = error_at ? last_opened_file() : std::string();
  if (error_at) {
    char report[64];
    std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.", code % 1000,
                  error_at->seg, error_at->off);
    console::writeln(report);
  }
  host().console_restore_mode();
  throw ProgramEnd{code};
}

}  // namespace

const std::string& run_error_file() { return g_error_file; }

void halt(int code) { finish(code, nullptr); }

void run_error(int code, CodeAddr at) { finish(code, &at); }

void io_check(int err, CodeAddr at) {
  if (err != ioerr::OK) run_error(err, at);
}

}  // namespace pc
