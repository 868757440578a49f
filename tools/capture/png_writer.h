// What the display shows, as an aspect-correct PNG (640x480: 4:3 from 320 x 400 scan lines).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// rgb: a 640x480 picture from scale_scanout. False with the reason, naming the file.
bool write_png(const std::string& path, const std::vector<uint8_t>& rgb, std::string& error);
