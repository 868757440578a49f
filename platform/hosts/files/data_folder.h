// Where a program's data files are: the programs read them from the current folder, so the
// hosts change into the folder chosen here before the emulated PC starts.
#pragma once
#include <filesystem>
#include <string_view>

namespace pc {

// The data files the programs read from their data folder.
inline constexpr const char* DATA_FILES[] = {"triluxor.fnt", "triluxor.3dd", "triluxor.mod",
                                             "triluxor.voc", "CT-VOICE.DRV"};

// The installed data folder, fixed at build time (empty when the build sets none).
std::filesystem::path installed_data_folder();

// The current folder when it holds probe_file, else the installed data folder when that holds
// it, else the current folder (whose missing file the program then reports). The desktop
// launcher and the capture tool call it when no folder is named on their command line.
std::filesystem::path pick_data_folder(std::string_view probe_file);

}  // namespace pc
