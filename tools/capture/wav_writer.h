// Writes 16-bit mono PCM samples as a RIFF WAVE file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, unsigned rate);
