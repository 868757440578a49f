// DOS files with the run-time library's I/O error numbers. Program end: runtime.h.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace pc {

// I/O error numbers as the run-time library reports them.
namespace ioerr {
constexpr int OK = 0, FILE_NOT_FOUND = 2, PATH_NOT_FOUND = 3, ACCESS_DENIED = 5, INVALID_HANDLE = 6,
              DISK_READ = 100, NOT_OPEN = 103;
}

enum class OpenMode { Read, ReadWrite };

// Closes the stream when its file goes: a run-time error unwinds past the close, and DOS
// closes a program's files at its end.
struct FileCloser {
  void operator()(std::FILE* fp) const { std::fclose(fp); }
};

struct File {
  std::unique_ptr<std::FILE, FileCloser> fp;
  std::string name;
  // Text files: a Ctrl-Z or the physical end ends the data.
  bool eof_seen = false;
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
// up to 1,048,576 characters, beyond which the read fails (100). A UTF-8 byte order mark starting
// the file is no part of the first line.
int file_read_line(File& f, std::string& line);
// End of a text file: no more data, or a Ctrl-Z next.
bool file_text_eof(File& f);
// The folder relative names are opened in (DOS's current directory); empty: the process's
// current folder. A host that must not change the process's folder sets it before a run.
void set_current_folder(const std::string& folder);

// The name the last open was asked for, whether it succeeded or not (the run-time error
// report's file).
const std::string& last_opened_file();

}  // namespace pc
