// Key script files, as the capture tool's --keys @FILE and the programs' --attract FILE read
// them.
#pragma once
#include <filesystem>
#include <string>

namespace pc {

// The file's whole text; false with the reason in `error` when it cannot be read.
bool read_key_file(const std::filesystem::path& path, std::string& text, std::string& error);

}  // namespace pc
