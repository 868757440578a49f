// F12 in the window: what the window shows, as a 640x480 (4:3) PNG, the same picture the
// capture tool writes for that frame.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pc::desktop {

// Saves the refresh `scanout` (320 x 400) of frame `frame` in `folder` as
// PROGRAM-frame-NNNNNN.png, with -2, -3 ... added rather than replace a file. Returns the
// one-line note for the terminal: the file written, or why it could not be.
std::string save_screenshot(const std::filesystem::path& folder, std::string_view program,
                            uint64_t frame, const uint32_t* scanout);

}  // namespace pc::desktop
