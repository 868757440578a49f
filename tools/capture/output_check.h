// The capture's outputs checked before any is opened: none may be one of the run's inputs
// (the data files, the key script, the attract show), however it is named, and no two may be
// one file.
#pragma once
#include <filesystem>
#include <string>

#include "tools/capture/capture_options.h"

// Why the outputs cannot be written as named (a usage error naming both files), or empty.
std::string output_conflict(const CaptureOptions& o, const std::filesystem::path& data);
