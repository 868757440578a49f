/*
 * Compares files by what the system finds at their paths, not by spelling. Existing files match by
 * identity; a name not created yet can match only through its last component and its folder's
 * identity. A failed stat in same_file means no match.
 */
#include "platform/hosts/files/same_file.h"

#include <sys/stat.h>

#include "platform/hosts/files/data_folder.h"

namespace pc {

namespace fs = std::filesystem;

std::vector<RunInput> data_folder_inputs(const fs::path& data) {
  std::error_code ec;
  // An absolute path still names the same file after the current folder changes.
  const fs::path folder = fs::absolute(data, ec).lexically_normal();
  std::vector<RunInput> inputs;
  for (const char* name : DATA_FILES) inputs.push_back({"the data file", folder / name});
  return inputs;
}

bool same_file(const fs::path& a, const fs::path& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {

// A missing name gives false, so same_entry can still match two outputs that do not exist yet.
bool written_in_place(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// A bare file name has an empty parent, which stat would reject.
fs::path folder_of(const fs::path& p) { return p.parent_path().empty() ? "." : p.parent_path(); }

}  // namespace

bool same_entry(const fs::path& a, const fs::path& b) {
  return a.filename() == b.filename() && !written_in_place(a) && !written_in_place(b) &&
         same_file(folder_of(a), folder_of(b));
}

std::optional<RunInput> input_at(const fs::path& output, const std::vector<RunInput>& inputs) {
  for (const RunInput& in : inputs)
    if (same_file(output, in.path)) return in;
  return std::nullopt;
}

std::string same_file_error(const std::string& option, const std::string& output,
                            const RunInput& input) {
  return option + " " + output + " is the same file as " + input.what + " " + input.path.string() +
         ": name another file to write";
}

}  // namespace pc
