#include "platform/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/hardware/trace.h"

namespace pc {

namespace {

constexpr int CTRL_Z = 26;
// Departure: DOS skips the rest of a long line however long it runs, for ever on an endless
// file; a line longer than this is no text (a huge or endless file), and reading it fails.
constexpr long MAX_LINE_CHARS = 1 << 20;

// Departure: editors may start a UTF-8 text with a byte order mark, which DOS would hand to
// the program as the first line's start; here it is no part of the first line.
void skip_utf8_bom(std::FILE* fp) {
  unsigned char head[3];
  if (std::fread(head, 1, 3, fp) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
    return;
  std::fseek(fp, 0, SEEK_SET);
}

std::string g_last_opened;
std::string g_folder;

std::string in_current_folder(const std::string& name) {
  if (g_folder.empty() || name.front() == '/') return name;
  return g_folder + '/' + name;
}

int error_from_errno(int e, const std::string& name) {
  switch (e) {
    case ENOENT: {
      const auto slash = name.rfind('/');
      struct stat st {};
      if (slash != std::string::npos && stat(name.substr(0, slash + 1).c_str(), &st) != 0)
        return ioerr::PATH_NOT_FOUND;
      return ioerr::FILE_NOT_FOUND;
    }
    case ENOTDIR: return ioerr::PATH_NOT_FOUND;
    default: return ioerr::ACCESS_DENIED;
  }
}

// Opens a data file, or returns minus its I/O error. Only a regular file is a data file:
// a pipe or a device (a FIFO without a writer, /dev/zero) is denied, and the open does not
// wait for one.
int open_regular(const std::string& name, OpenMode mode) {
  const int access = mode == OpenMode::Read ? O_RDONLY : O_RDWR;
  const int flags = access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = open(name.c_str(), flags);
  if (fd < 0) return errno == EISDIR ? -ioerr::ACCESS_DENIED : -error_from_errno(errno, name);
  struct stat st {};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -ioerr::ACCESS_DENIED;
  }
  return fd;
}

int open_file(File& f, const std::string& name, OpenMode mode) {
  if (f.fp) return ioerr::OK;  // already open: reopening is not needed by any caller
  g_last_opened = name;
  if (name.empty()) return ioerr::FILE_NOT_FOUND;
  const int fd = open_regular(in_current_folder(name), mode);
  if (fd < 0) return -fd;
  f.fp.reset(fdopen(fd, mode == OpenMode::Read ? "rb" : "r+b"));
  if (!f.fp) {
    close(fd);
    return ioerr::ACCESS_DENIED;
  }
  f.name = name;
  f.eof_seen = false;
  return ioerr::OK;
}

}  // namespace

int file_open(File& f, const std::string& name, OpenMode mode) {
  const int error = open_file(f, name, mode);
  if (tracing())
    trace("int 21h AH=3Dh open \"%s\" for %s: error %d", name.c_str(),
          mode == OpenMode::Read ? "reading" : "reading and writing", error);
  return error;
}

int file_close(File& f) {
  if (tracing()) trace("int 21h AH=3Eh close \"%s\"", f.name.c_str());
  if (!f.fp) return ioerr::NOT_OPEN;
  const int r = std::fclose(f.fp.release());
  return r == 0 ? ioerr::OK : ioerr::DISK_READ;
}

int file_size(File& f, int32_t& size) {
  if (!f.fp) return ioerr::NOT_OPEN;
  struct stat st {};
  if (fstat(fileno(f.fp.get()), &st) != 0) return ioerr::DISK_READ;
  size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
  return ioerr::OK;
}

int file_block_read(File& f, void* buf, uint32_t n, uint32_t& got) {
  got = 0;
  if (!f.fp) return ioerr::NOT_OPEN;
  got = static_cast<uint32_t>(std::fread(buf, 1, n, f.fp.get()));
  const int error = std::ferror(f.fp.get()) ? ioerr::DISK_READ : ioerr::OK;
  if (tracing())
    trace("int 21h AH=3Fh read %u bytes of \"%s\": %u read, error %d", n, f.name.c_str(), got,
          error);
  return error;
}

bool file_text_eof(File& f) {
  if (!f.fp || f.eof_seen) return true;
  const int c = std::getc(f.fp.get());
  if (c == EOF || c == CTRL_Z) {
    f.eof_seen = true;
    return true;
  }
  std::ungetc(c, f.fp.get());
  return false;
}

int file_read_line(File& f, std::string& line) {
  line.clear();
  if (!f.fp) return ioerr::NOT_OPEN;
  if (std::ftell(f.fp.get()) == 0) skip_utf8_bom(f.fp.get());
  for (long length = 0; !f.eof_seen;) {
    const int c = std::getc(f.fp.get());
    if (c == EOF || c == CTRL_Z) {
      f.eof_seen = true;
      break;
    }
    if (c == '\r') {
      const int next = std::getc(f.fp.get());
      if (next != '\n' && next != EOF) std::ungetc(next, f.fp.get());
      break;
    }
    if (c == '\n') break;
    if (++length > MAX_LINE_CHARS) return ioerr::DISK_READ;
    if (line.size() < 255) line.push_back(static_cast<char>(c));
  }
  return std::ferror(f.fp.get()) ? ioerr::DISK_READ : ioerr::OK;
}

void set_current_folder(const std::string& folder) { g_folder = folder; }

const std::string& last_opened_file() { return g_last_opened; }

}  // namespace pc
