#include "platform/hosts/desktop/window/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/hosts/files/display_image.h"
#include "platform/hosts/files/png_writer.h"

namespace pc::desktop {

namespace {

std::filesystem::path free_name(const std::filesystem::path& folder, std::string_view program,
                                uint64_t frame) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "-frame-%06llu", static_cast<unsigned long long>(frame));
  const std::string base = std::string(program) + stem;
  std::filesystem::path p = folder / (base + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(p, ec); ++n)
    p = folder / (base + "-" + std::to_string(n) + ".png");
  return p;
}

}  // namespace

std::string save_screenshot(const std::filesystem::path& folder, std::string_view program,
                            uint64_t frame, const uint32_t* scanout) {
  const std::filesystem::path file = free_name(folder, program, frame);
  const std::string prefix = std::string(program) + ": ";
  if (!write_png(file.string(), scale_scanout(scanout), DISPLAY_IMAGE_W, DISPLAY_IMAGE_H))
    return prefix + "cannot write the screenshot " + file.string() + ": " + std::strerror(errno);
  return prefix + "frame " + std::to_string(frame) + " saved as " + file.string();
}

}  // namespace pc::desktop
