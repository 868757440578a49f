// Whether an output would write over one of the run's inputs, however the two are named.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pc {

// A file the run reads, and what it is to the user ("the data file", "the key script").
struct RunInput {
  std::string what;
  std::filesystem::path path;
};

// The data files of the folder `data` (all of them: both programs share the folder).
std::vector<RunInput> data_folder_inputs(const std::filesystem::path& data);

// Both names exist and are one file: the same device and inode, whether reached by another
// path, a symbolic link or a hard link. A name that does not exist yet is no other file.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The same name in the same folder, however the folder is named; the name need not exist.
// Devices and FIFOs, written where they are, are never the same entry: two outputs may share
// /dev/null.
bool same_entry(const std::filesystem::path& a, const std::filesystem::path& b);

// The input that `output` is the same file as, if any.
std::optional<RunInput> input_at(const std::filesystem::path& output,
                                 const std::vector<RunInput>& inputs);

// "OPTION OUTPUT is the same file as WHAT PATH": the usage error that names both.
std::string same_file_error(const std::string& option, const std::string& output,
                            const RunInput& input);

}  // namespace pc
