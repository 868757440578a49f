// Key script files, as the capture tool's --keys @FILE and the programs' --attract FILE read
// them: regular files of bounded size, read whole.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace pc {

// A script of a million frames' keys is about 16 MB: anything larger is no key script.
constexpr size_t MAX_KEY_FILE_BYTES = size_t{16} << 20;

// The file's whole text; false with the reason in `error` when it cannot be read. A folder,
// a FIFO or a device is refused before it is read, so that nothing waits or fills memory.
bool read_key_file(const std::filesystem::path& path, std::string& text, std::string& error);

}  // namespace pc
