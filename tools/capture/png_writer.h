// What the display shows, as an aspect-correct PNG (640x480: 4:3 from 320 x 400 scan lines).
#pragma once
#include <string>

void write_display_png(const std::string& path);
