// Test inputs from the clone alone: the source tree, voice files SoX writes at test time,
// damaged copies of a module, and the optional outside corpus of files made by others.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

std::string source_dir();  // $TRILU_SOURCE, else the tree the tests were built from
std::string data_dir();    // its data/ directory

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Real-world files written by other people with other tools: $TRILU_TESTDATA, else
// ../shared/testdata beside the source tree when it exists; empty when there is none, and
// the tests that need it skip with NO_OUTSIDE_CORPUS.
std::string outside_corpus();
inline constexpr const char* NO_OUTSIDE_CORPUS =
    "no outside corpus of real-world files (set TRILU_TESTDATA to a folder holding modules/)";

// A Creative Voice File written by SoX, an independent writer of the format, made once per
// test process: "sine440-11k-u8.voc" (8-bit mono at 11,025 Hz, 1.5 s), "long-8k-u8.voc"
// (8-bit mono at 8,000 Hz, 12 s, longer than 65,535 bytes), "stereo-22k-u8.voc" (8-bit
// stereo at 22,050 Hz, 1 s, behind an extended block), "chord-22k-s16.voc" (16-bit mono at
// 22,050 Hz, 2 s, in the newer sound-data block).
std::string sox_voc(const std::string& name);

// Damaged copies of a 31-instrument module, in the ways real files are found damaged.
struct DamagedModule {
  std::string what;
  std::vector<uint8_t> bytes;
};
std::vector<DamagedModule> damaged_modules(const std::vector<uint8_t>& module);

}  // namespace testing_support
