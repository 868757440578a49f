#include "platform/hosts/desktop/window/screenshot.h"

#include <cstdio>

#include "platform/hosts/files/display_image.h"
#include "platform/hosts/files/png_writer.h"
#include "platform/hosts/files/safe_output.h"

namespace pc::desktop {

std::string save_screenshot(const std::filesystem::path& folder, std::string_view program,
                            uint64_t frame, const uint32_t* scanout) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "-frame-%06llu", static_cast<unsigned long long>(frame));
  const std::string base = std::string(program) + stem;
  const std::string prefix = std::string(program) + ": ";
  // The picture is written first, then given the first free name: taking the name is one
  // step that fails if anything (a file, a planted link) has it, never a check before it.
  SafeOutput out;
  std::optional<std::string> name;
  if (out.open_in(folder.string(), base + ".png") &&
      write_png(out, scale_scanout(scanout), DISPLAY_IMAGE_W, DISPLAY_IMAGE_H))
    name = out.commit_first_free([&base](int n) {
      return n == 1 ? base + ".png" : base + "-" + std::to_string(n) + ".png";
    });
  if (!name)
    return prefix + "cannot write the screenshot " + (folder / (base + ".png")).string() + ": " +
           out.error();
  return prefix + "frame " + std::to_string(frame) + " saved as " + (folder / *name).string();
}

}  // namespace pc::desktop
