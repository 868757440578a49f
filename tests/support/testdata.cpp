/*
 * Supplies tests with input files and byte images, found in the source tree, synthesized on demand
 * or derived from a good module. Voice files come from running the sox command into a folder named
 * after the process; each is made at its first request and reused until the process exits. Damaged
 * modules are built purely in memory, each from its own copy of the caller's bytes. Files that
 * cannot be read, written or synthesized raise an exception, so a test stops there rather than
 * running on bad input.
 */
#include "tests/support/testdata.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

std::string source_dir() {
  const char* s = std::getenv("TRILU_SOURCE");
  return s ? s : TRILU_SOURCE_DIR;
}
std::string data_dir() { return source_dir() + "/data"; }

// An empty file gives an empty vector; only a file that cannot be opened throws.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Writes are buffered, so a full disk may show only at the flush. A stream that failed to open
  // fails here too.
  if (!f.flush()) throw std::runtime_error("cannot write " + path);
}

// A path from the variable is returned unchecked; only the folder beside the source tree must
// exist to be used.
std::string outside_corpus() {
  if (const char* s = std::getenv("TRILU_TESTDATA")) return s;
  const fs::path beside = fs::path(source_dir()) / ".." / "shared" / "testdata";
  return fs::is_directory(beside) ? beside.string() : "";
}

namespace {

// The SoX arguments that make each file from silence ("-n") by synthesis.
const std::map<std::string, std::string> SOX_VOICES = {
    {"sine440-11k-u8.voc", "-r 11025 -b 8 -e unsigned -c 1 %s synth 1.5 sine 440"},
    {"long-8k-u8.voc", "-r 8000 -b 8 -e unsigned -c 1 %s synth 12 sine 300"},
    {"stereo-22k-u8.voc", "-r 22050 -b 8 -e unsigned -c 2 %s synth 1 sine 440 sine 660"},
    {"chord-22k-s16.voc",
     "-r 22050 -b 16 -e signed -c 1 %s synth 2 sine 261.63 sine 329.63 sine 392 remix -"},
};

// A folder of this test process, removed when it ends.
struct ProcessDir {
  // The process id keeps test processes running side by side out of each other's files.
  fs::path path = fs::temp_directory_path() / ("trilu-sox-" + std::to_string(getpid()));
  ProcessDir() { fs::create_directories(path); }
  ~ProcessDir() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which in a destructor would end
    // the process.
    fs::remove_all(path, ec);
  }
};

// The folder is made at the first call, so a process that asks for no voice file creates none.
const fs::path& voice_dir() {
  static const ProcessDir dir;
  return dir.path;
}

}  // namespace

// A name missing from SOX_VOICES throws from at().
std::string sox_voc(const std::string& name) {
  const std::string path = (voice_dir() / name).string();
  if (fs::exists(path)) return path;
  std::string args = SOX_VOICES.at(name);
  // The output path goes in the middle because sox expects it before the effects, such as "synth
  // 12 sine 300". The quotes keep a path with spaces as one shell argument.
  args.replace(args.find("%s"), 2, "'" + path + "'");
  if (std::system(("sox -q -n " + args).c_str()) != 0 || !fs::exists(path))
    throw std::runtime_error("sox could not write " + path);
  return path;
}

// The module must hold at least the 1,084 header bytes, since the edits below index it without
// checking.
std::vector<DamagedModule> damaged_modules(const std::vector<uint8_t>& module) {
  // The 31-instrument layout: a 20-byte title, 31 instrument headers of 30 bytes (a 22-byte
  // name, then big-endian words of length, finetune and volume, loop start, loop length, the
  // words counting 2-byte units), the song length at 950, 128 orders at 952, the tag at 1080.
  constexpr size_t HEADER = 1084, SONG_LENGTH = 950, ORDERS = 952;
  // Counts from 0: instrument 30 starts at 920 and ends at 950, where the song length lies.
  auto instrument = [](size_t i) { return 20 + 30 * i; };
  std::vector<DamagedModule> out;
  // Each damage is applied to a fresh copy, so faults never add up.
  auto add = [&](std::string what, auto&& damage) {
    std::vector<uint8_t> b = module;
    damage(b);
    out.push_back({std::move(what), std::move(b)});
  };
  // Header 19 starts at 590, so the cut falls ten bytes into its name.
  add("cut inside the instrument headers", [](auto& b) { b.resize(600); });
  add("nothing after the header", [](auto& b) { b.resize(HEADER); });
  // Drops the last quarter, which lies within the samples as long as they fill more than a quarter
  // of the file.
  add("cut inside the sample data", [](auto& b) { b.resize(b.size() - b.size() / 4); });
  add("song length 0", [](auto& b) { b[SONG_LENGTH] = 0; });
  add("song length past the order list", [](auto& b) { b[SONG_LENGTH] = 0xFF; });
  // Each order names pattern 127, so the file would need 128 patterns.
  add("orders naming patterns the file lacks", [](auto& b) {
    for (size_t k = 0; k < 128; ++k) b[ORDERS + k] = 0x7F;
  });
  add("names without a terminating zero", [&](auto& b) {
    for (size_t k = 0; k < 20; ++k) b[k] = 'T';
    for (size_t i = 0; i < 31; ++i)
      for (size_t k = 0; k < 22; ++k) b[instrument(i) + k] = 'N';
  });
  // Bytes 26 to 29 are loop start and loop length; each becomes 65,535 words, or 131,070 bytes.
  add("loops beyond their samples", [&](auto& b) {
    for (size_t i = 0; i < 31; ++i)
      for (size_t k = 26; k < 30; ++k) b[instrument(i) + k] = 0xFF;
  });
  // Each sample claims 131,070 bytes, about 4 MB for all 31.
  add("lengths beyond the file", [&](auto& b) {
    for (size_t i = 0; i < 31; ++i) b[instrument(i) + 22] = b[instrument(i) + 23] = 0xFF;
  });
  return out;
}

}  // namespace testing_support
