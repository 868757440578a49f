// What the display shows, scaled to 640x480 RGB: the VGA's 320 x 400 scan lines with their
// 5:6 pixels filling 4:3, the way a monitor shows them.
#pragma once
#include <cstdint>
#include <vector>

constexpr int DISPLAY_IMAGE_W = 640, DISPLAY_IMAGE_H = 480;

// Columns are doubled; the 400 scan lines are area-averaged onto 480 rows (3 bytes a pixel,
// red first).
std::vector<uint8_t> scale_scanout(const uint32_t* scanout /* 320 * 400 */);
