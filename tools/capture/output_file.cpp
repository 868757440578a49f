/*
 * Gathers small writes in a 64 KB buffer before passing them to the SafeOutput. Failures go
 * through fail(), which keeps the first message; once one is set, write() refuses further data
 * until open() clears it.
 */
#include "tools/capture/output_file.h"

namespace {

constexpr size_t BUFFER_BYTES = 1 << 16;

}  // namespace

bool OutputFile::open(const std::string& path) {
  path_ = path;
  error_.clear();
  buffer_.clear();
  buffer_.reserve(BUFFER_BYTES);
  return file_.open(path) || fail();
}

bool OutputFile::write(const void* data, size_t n) {
  if (!ok() || !file_.is_open()) return false;
  if (buffer_.size() + n > BUFFER_BYTES && !flush()) return false;
  // The buffer is empty here, since anything in it plus n would have passed the limit and been
  // flushed. Writing directly therefore keeps the bytes in order.
  if (n >= BUFFER_BYTES) return file_.write(data, n) || fail();
  const auto* bytes = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), bytes, bytes + n);
  return true;
}

bool OutputFile::put16(uint16_t v) {
  const uint8_t le[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  return write(le, 2);
}

bool OutputFile::put32(uint32_t v) { return put16(static_cast<uint16_t>(v)) && put16(v >> 16); }

bool OutputFile::flush() {
  const bool written = buffer_.empty() || file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written || fail();
}

bool OutputFile::close() {
  // An output that was never opened counts as closed without error.
  if (!file_.is_open()) return ok();
  if (ok()) flush();
  if (!file_.close() && ok()) fail();
  return ok();
}

bool OutputFile::commit() {
  if (!file_.is_open()) return ok();
  if (!close() || !file_.commit()) {
    if (ok()) fail();
    file_.give_up();
  }
  return ok();
}

bool OutputFile::fail() {
  if (ok()) error_ = "cannot write " + path_ + ": " + file_.error();
  return false;
}
