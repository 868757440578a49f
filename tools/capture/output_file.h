// A file the capture tool writes: opened before the run, every write checked, closed on every
// way out. The first failure is kept as a message that names the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates the file; false (with the reason in error()) when it cannot.
  bool open(const std::string& path);
  // False once anything failed; later writes do nothing.
  bool write(const void* data, size_t n);
  bool put(uint8_t byte) { return write(&byte, 1); }
  bool put16(uint16_t v);  // little-endian
  bool put32(uint32_t v);
  // Flushes and closes; false if any write, the flush or the close failed.
  bool close();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  void fail(const std::string& reason);
  void fail_errno();

  std::FILE* file_ = nullptr;
  std::string path_, error_;
};
