// DOS files with the run-time library's I/O error numbers, the exit-procedure chain, the
// run-time error report and program end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace pc {

// I/O error numbers as the run-time library reports them.
namespace ioerr {
constexpr int OK = 0, FILE_NOT_FOUND = 2, PATH_NOT_FOUND = 3, ACCESS_DENIED = 5,
              INVALID_HANDLE = 6, DISK_READ = 100, NOT_OPEN = 103;
}

enum class OpenMode { Read, ReadWrite };

struct File {
  std::FILE* fp = nullptr;
  std::string name;
  // Text files: a Ctrl-Z or the physical end ends the data.
  bool eof_seen = false;

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& o) noexcept { *this = std::move(o); }
  File& operator=(File&& o) noexcept {
    if (this == &o) return *this;
    if (fp) std::fclose(fp);
    fp = std::exchange(o.fp, nullptr);
    name = std::move(o.name);
    eof_seen = o.eof_seen;
    return *this;
  }
  // A run-time error unwinds past the close: the handle goes when the file does, as DOS
  // closes a program's files at its end.
  ~File() {
    if (fp) std::fclose(fp);
  }
};

// Each returns the I/O error number, 0 on success (IOResult of the call). Only regular files
// open; anything else is denied (5).
int file_open(File& f, const std::string& name, OpenMode mode);
int file_close(File& f);
int file_size(File& f, int32_t& size);
// Block read of up to n bytes; `got` receives the count. Asking for more than is left is not
// an error here (the caller decides, as BlockRead with a result variable does).
int file_block_read(File& f, void* buf, uint32_t n, uint32_t& got);
// Text line: ends at CR (one LF right after it is dropped) or at a lone LF; Ctrl-Z or the end
// of the file ends the data. At most 255 characters are kept; the rest of the line is skipped,
// up to 1,048,576 characters, beyond which the read fails (100). A UTF-8 byte order mark starting the file is no
// part of the first line.
int file_read_line(File& f, std::string& line);
// End of a text file: no more data, or a Ctrl-Z next.
bool file_text_eof(File& f);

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
