#include "platform/hosts/files/safe_output.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/hosts/files/temporaries.h"

namespace pc {

namespace {

namespace fs = std::filesystem;

// A temporary's name: a dot, the final name cut to leave room, a dot and six random letters
// (where no randomness is to be had, the process and a count still tell them apart).
std::string temporary_name(const std::string& stem) {
  static constexpr char LETTERS[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static uint64_t count = 0;
  uint64_t bits = (uint64_t(getpid()) << 32) ^ (++count * 0x9E3779B97F4A7C15u);
  getrandom(&bits, sizeof bits, GRND_NONBLOCK);
  std::string name = "." + stem.substr(0, NAME_MAX - 16) + ".";
  for (int i = 0; i < 6; ++i, bits /= sizeof LETTERS - 1)
    name += LETTERS[bits % (sizeof LETTERS - 1)];
  return name;
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name descriptors already open: such a name is
// written as it is, never replaced.
bool names_open_descriptor(const fs::path& path) {
  std::error_code ec;
  const std::string folder =
      fs::canonical(path.parent_path().empty() ? "." : path.parent_path(), ec).string();
  return !ec && (folder == "/dev" || folder.starts_with("/proc/"));
}

// Gives `from` the new name `to` in `folder` only if nothing has that name: 0 or the errno.
int rename_new(int folder, const char* from, const char* to) {
  if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the exclusive rename (NFS): a hard link fails as well if the name
  // is taken.
  if (linkat(folder, from, folder, to, 0) != 0) return errno;
  unlinkat(folder, from, 0);
  return 0;
}

}  // namespace

SafeOutput::~SafeOutput() { give_up(); }

bool SafeOutput::open(const std::string& path) {
  give_up();
  error_.clear();
  const fs::path p(path);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (!S_ISREG(st.st_mode) || names_open_descriptor(p))
      return open_directly(path, S_ISFIFO(st.st_mode));
  }
  if (p.filename().empty()) return fail(EISDIR);
  final_ = p.filename().string();
  return start_new(p.parent_path().empty() ? "." : p.parent_path().string(), final_);
}

bool SafeOutput::open_in(const std::string& folder, const std::string& stem) {
  give_up();
  error_.clear();
  final_.clear();
  return start_new(folder, stem);
}

bool SafeOutput::start_new(const std::string& folder, const std::string& temp_stem) {
  folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return fail(errno);
  for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
    temp_ = temporary_name(temp_stem);
    fd_ = openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int e = errno;
    ::close(folder_);
    folder_ = -1;
    return fail(e);
  }
  slot_ = temporary_add(folder_, temp_.c_str());
  writing_ = (fs::path(folder) / temp_).string();
  return true;
}

bool SafeOutput::open_directly(const std::string& path, bool fifo) {
  // Without O_NONBLOCK, opening a FIFO would wait for ever for a reader.
  fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    if (fifo && errno == ENXIO) error_ = "nothing reads from this FIFO";
    return fail(errno);
  }
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) return fail(errno);
  writing_ = path;
  return true;
}

bool SafeOutput::write(const void* data, size_t n) {
  if (!error_.empty()) return false;
  if (fd_ < 0) return fail(EBADF);
  const auto* at = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd_, at, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return fail(w < 0 ? errno : EIO);
    at += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool SafeOutput::close() {
  if (fd_ < 0) return error_.empty();
  // Devices and pipes have nothing to flush (EINVAL).
  if (error_.empty() && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
  if (::close(fd_) != 0 && errno != EINTR) fail(errno);
  fd_ = -1;
  return error_.empty();
}

bool SafeOutput::commit() {
  if (!close()) {
    give_up();
    return false;
  }
  if (folder_ < 0) return true;  // written directly
  if (renameat(folder_, temp_.c_str(), folder_, final_.c_str()) != 0) {
    fail(errno);
    give_up();
    return false;
  }
  forget_temporary();
  return true;
}

std::optional<std::string> SafeOutput::commit_first_free(
    const std::function<std::string(int)>& name) {
  if (!close() || folder_ < 0) {
    if (folder_ < 0) fail(EBADF);
    give_up();
    return std::nullopt;
  }
  for (int n = 1;; ++n) {
    const std::string candidate = name(n);
    const int e = rename_new(folder_, temp_.c_str(), candidate.c_str());
    if (e == 0) {
      forget_temporary();
      return candidate;
    }
    if (e != EEXIST) {
      fail(e);
      give_up();
      return std::nullopt;
    }
  }
}

void SafeOutput::give_up() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (folder_ < 0) return;
  unlinkat(folder_, temp_.c_str(), 0);
  forget_temporary();
}

void SafeOutput::forget_temporary() {
  temporary_forget(slot_);
  slot_ = -1;
  ::close(folder_);
  folder_ = -1;
}

bool SafeOutput::fail(int err) {
  if (error_.empty()) error_ = std::strerror(err ? err : EIO);
  return false;
}

}  // namespace pc
