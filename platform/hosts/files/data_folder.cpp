#include "platform/hosts/files/data_folder.h"

#include <system_error>

namespace pc {

namespace fs = std::filesystem;

fs::path installed_data_folder() {
#ifdef TRILU_INSTALLED_DATA_DIR
  return TRILU_INSTALLED_DATA_DIR;
#else
  return {};
#endif
}

fs::path pick_data_folder(std::string_view probe_file) {
  std::error_code ec;
  if (fs::is_regular_file(fs::path(probe_file), ec)) return ".";
  const fs::path installed = installed_data_folder();
  if (!installed.empty() && fs::is_regular_file(installed / probe_file, ec)) return installed;
  return ".";
}

}  // namespace pc
