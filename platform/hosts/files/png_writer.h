// PNG files: what the display shows (the capture tool's frames, the window's screenshot key)
// and any RGB picture.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/hosts/files/safe_output.h"

// The bytes of an 8-bit RGB PNG of w x h pixels of 3 bytes each (red first). Throws
// std::bad_alloc when memory runs out.
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& rgb, int w, int h);

// Writes that PNG into `out`; false (see out.error()) when it cannot be written.
bool write_png(pc::SafeOutput& out, const std::vector<uint8_t>& rgb, int w, int h);
