// The file of `--keys @FILE`: a regular file of bounded size, read whole.
#pragma once
#include <cstddef>
#include <string>

// A script of a million frames' keys is about 16 MB: anything larger is no key script.
constexpr size_t MAX_KEY_FILE_BYTES = size_t{16} << 20;

// The text of the key script at path; false with the reason (a FIFO, a device or a folder is
// refused before it is read, so that nothing waits or fills memory).
bool read_key_file(const std::string& path, std::string& text, std::string& error);
