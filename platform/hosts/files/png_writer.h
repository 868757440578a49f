// PNG files: what the display shows (the capture tool's frames, the window's screenshot key)
// and any RGB picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes w x h pixels of 3 bytes each (red first) as an 8-bit RGB PNG. False when the file
// cannot be written completely; errno then tells why.
bool write_png(const std::string& path, const std::vector<uint8_t>& rgb, int w, int h);
