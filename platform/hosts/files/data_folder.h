// Where a program's data files are: the programs read them from the current folder, so the
// hosts change into the folder chosen here before the emulated PC starts.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace pc {

// The data files the programs read from their data folder.
inline constexpr const char* DATA_FILES[] = {"triluxor.fnt", "triluxor.3dd", "triluxor.mod",
                                             "triluxor.voc", "CT-VOICE.DRV"};

// The installed data folder, fixed at build time (empty when the build sets none).
std::filesystem::path installed_data_folder();

// The current folder when it holds probe_file, else (with data_below) its data/ folder when
// that does, else the installed data folder when that does, else the current folder (whose
// missing file the program then reports). The desktop launcher and the capture tool call it
// when no folder is named on their command line; the capture tool, whose examples run from
// the top of a clone, looks into data/ too.
std::filesystem::path pick_data_folder(std::string_view probe_file, bool data_below = false);

// The line said after a run-time error about a data file (the error's report names only its
// code and address): the file, the folder it was looked for in, and what to do.
std::string data_folder_hint(std::string_view program, std::string_view file,
                             const std::filesystem::path& folder, bool folder_named);

}  // namespace pc
