// Shared set-up of the sample-loop tests: a scratch directory as the current directory, the
// emulated PC with a sound card, and small builders of driver and sample files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/hosts/host/host_headless.h"
#include "platform/libs/voicedrv.h"

namespace vox_testing {

using Bytes = std::vector<uint8_t>;

// Paragraphs free in a fresh arena.
constexpr uint16_t ARENA_ALL = 0xA000 - 0x386A - 1;

void write_file(const std::string& path, const Bytes& bytes);
Bytes read_file(const std::string& path);
// A Creative Voice File: the 26-byte header, one 8-bit sound block of n samples at
// 10,000 per second, the terminator.
Bytes voc_file(uint32_t n);
// The largest block DOS could hand out now, in paragraphs.
uint16_t largest_free();
// Takes every free paragraph (so the next request is refused).
void take_all_memory();
// The functions of the driver calls made so far.
std::vector<uint16_t> functions_called();

class VoxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string path(const std::string& name) const { return dir + "/" + name; }
  pc::HeadlessHost host;
  std::string dir;
  std::filesystem::path old_dir;
};

}  // namespace vox_testing
