// An output file that appears under its final name only when it is complete: it is written
// into a new file beside the final one (created exclusively, never through a planted link),
// flushed to disk and renamed over the final name at the end. Until then nothing at the
// final name changes; an output given up, or a signal that ends the program (see
// temporaries.h), removes the new file. A device or a FIFO at the final name, and the
// system's names for open descriptors (/dev/stdout, /dev/fd/N), are written directly.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace pc {

class SafeOutput {
 public:
  SafeOutput() = default;
  ~SafeOutput();  // an output not committed is given up
  SafeOutput(const SafeOutput&) = delete;
  SafeOutput& operator=(const SafeOutput&) = delete;

  // Starts an output that replaces `path` once complete; false with the reason in error().
  // A FIFO that nothing reads is refused at once rather than waited for.
  bool open(const std::string& path);
  // Starts a new file in `folder`, named by commit_first_free; `stem` marks the temporary.
  bool open_in(const std::string& folder, const std::string& stem);
  // Writes all of it; false with the reason once a write failed.
  bool write(const void* data, size_t n);
  // The file being written, for a library that opens it by name itself (before commit).
  const std::string& writing_path() const { return writing_; }
  // Flushes the file to disk and closes it; the file reaches its name only with commit.
  bool close();
  // Closes the file if still open and puts it under the final name; false with the reason
  // (the file is then given up).
  bool commit();
  // After open_in: closes the file if still open and gives it the first of name(1), name(2)
  // ... that nothing in the folder has yet (the name is taken exclusively, never replaced
  // and never followed). Returns that name, or nullopt with the reason.
  std::optional<std::string> commit_first_free(const std::function<std::string(int)>& name);
  // Closes the file and removes what was written (a device or FIFO is only closed).
  void give_up();

  bool is_open() const { return fd_ >= 0 || folder_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  bool start_new(const std::string& folder, const std::string& temp_stem);
  bool open_directly(const std::string& path, bool fifo);
  bool fail(int err);
  void forget_temporary();

  int fd_ = -1;
  int folder_ = -1;           // the final name's folder (O_PATH), while a temporary exists
  int slot_ = -1;             // the temporary's entry for the signal handlers
  std::string temp_, final_;  // names in folder_
  std::string writing_;       // the path being written, as the caller named its folder
  std::string error_;
};

}  // namespace pc
