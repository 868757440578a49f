// A file the capture tool writes: opened before the run, every write checked, and under its
// final name only once complete (see platform/hosts/files/safe_output.h). The first failure
// is kept as a message that names the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hosts/files/safe_output.h"

class OutputFile {
 public:
  // Starts the file; false (with the reason in error()) when it cannot be written.
  bool open(const std::string& path);
  // False once anything failed; later writes do nothing.
  bool write(const void* data, size_t n);
  bool put(uint8_t byte) { return write(&byte, 1); }
  bool put16(uint16_t v);  // little-endian
  bool put32(uint32_t v);
  // Writes out what is buffered and closes the file; false if any write or the close failed.
  bool close();
  // Closes if still open and puts the file under its name; false if that failed. A file
  // never committed is removed when the OutputFile goes.
  bool commit();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  bool flush();
  bool fail();

  pc::SafeOutput file_;
  std::vector<uint8_t> buffer_;
  std::string path_, error_;
};
