/*
 * Chooses the folder to read data files from by testing for one probe file, and words the advice
 * for a file that cannot be read. The choice ends at the current folder even when the probe is
 * found nowhere, so the failure shows only at the later read. The advice examines the file afresh,
 * so it describes the state at that moment.
 */
#include "platform/hosts/files/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

fs::path pick_data_folder(std::string_view probe_file, bool data_below) {
  std::error_code ec;
  // With ec passed, a folder that cannot be examined counts as not holding the file instead of
  // throwing.
  if (fs::is_regular_file(fs::path(probe_file), ec)) return ".";
  if (data_below && fs::is_regular_file("data" / fs::path(probe_file), ec)) return "data";
  const fs::path installed = installed_data_folder();
  if (!installed.empty() && fs::is_regular_file(installed / probe_file, ec)) return installed;
  return ".";
}

namespace {

// Why a file that is there cannot be read, and what to do; empty when it can be read.
std::string unreadable(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // A missing file also gives an empty reason, so the hint falls through to its advice about the
  // folder.
  if (!fs::exists(st)) return {};
  if (!fs::is_regular_file(st)) return "it is not a regular file: put the data file there";
  // Special files are already ruled out, so this open cannot wait on a FIFO.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return {};
  }
  const std::string why = std::strerror(errno);
  if (errno == EACCES) return why + ": make it readable for you (chmod a+r)";
  return why;
}

}  // namespace

std::string data_folder_hint(std::string_view program, std::string_view file,
                             const fs::path& folder, bool folder_named) {
  const std::string where = std::string(program) + ": cannot read " + std::string(file) + " in " +
                            folder.string();
  if (const std::string why = unreadable(folder / fs::path(file)); !why.empty())
    return where + ": " + why;
  if (folder_named)
    return where + ", the folder named with --data: name the folder that holds the data files";
  return where + ": cd to the folder that holds the data files, or name it with --data DIR";
}

}  // namespace pc
