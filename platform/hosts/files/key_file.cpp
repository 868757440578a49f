#include "platform/hosts/files/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc {

namespace {

constexpr const char* TOO_LARGE = "larger than 16 MiB";

// Reads to the end, but no further than one byte past the limit (a file that grows).
bool read_bounded(int fd, std::string& text, std::string& error) {
  char buffer[1 << 16];
  while (text.size() <= MAX_KEY_FILE_BYTES) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  error = TOO_LARGE;
  return false;
}

}  // namespace

bool read_key_file(const std::filesystem::path& path, std::string& text, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  error.clear();
  text.clear();
  if (fstat(fd, &st) != 0) error = std::strerror(errno);
  else if (S_ISDIR(st.st_mode)) error = std::strerror(EISDIR);
  else if (!S_ISREG(st.st_mode)) error = "not a regular file";
  else if (st.st_size > static_cast<off_t>(MAX_KEY_FILE_BYTES)) error = TOO_LARGE;
  const bool ok = error.empty() && read_bounded(fd, text, error);
  close(fd);
  return ok;
}

}  // namespace pc
