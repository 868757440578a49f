#include "tools/capture/output_file.h"

#include <cerrno>
#include <cstring>

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

bool OutputFile::open(const std::string& path) {
  path_ = path;
  error_.clear();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) fail_errno();
  return ok();
}

bool OutputFile::write(const void* data, size_t n) {
  if (!ok() || !file_) return false;
  if (std::fwrite(data, 1, n, file_) != n) fail_errno();
  return ok();
}

bool OutputFile::put16(uint16_t v) {
  const uint8_t le[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  return write(le, 2);
}

bool OutputFile::put32(uint32_t v) { return put16(static_cast<uint16_t>(v)) && put16(v >> 16); }

bool OutputFile::close() {
  if (!file_) return ok();
  if (std::ferror(file_) && ok()) fail("a write failed");
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed && ok()) fail_errno();
  return ok();
}

void OutputFile::fail(const std::string& reason) {
  if (ok()) error_ = "cannot write " + path_ + ": " + reason;
}

void OutputFile::fail_errno() { fail(errno ? std::strerror(errno) : "a write failed"); }
