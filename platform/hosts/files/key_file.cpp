#include "platform/hosts/files/key_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pc {

bool read_key_file(const std::filesystem::path& path, std::string& text, std::string& error) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream read;
  if (in) read << in.rdbuf();
  if (!in || in.bad()) {
    error = std::strerror(errno ? errno : EIO);
    return false;
  }
  text = read.str();
  return true;
}

}  // namespace pc
