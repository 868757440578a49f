/*
 * Builders and probes for tests that need sample files, DOS memory and driver calls. VoxTest moves
 * each test into a scratch directory that TearDown deletes, so relative file names resolve there.
 */
#include "tests/vox/vox_fixture.h"

#include <fstream>
#include <iterator>

#include "demo/state.h"
#include "platform/dos/bios.h"
#include "tests/support/demo_run.h"
#include "vocplay/vocplay.h"

namespace vox_testing {

void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Bytes read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

Bytes voc_file(uint32_t n) {
  const std::string magic = "Creative Voice File\x1A";
  Bytes f(magic.begin(), magic.end());
  f.insert(f.end(), {0x1A, 0, 0x0A, 0x01, 0x29, 0x11});
  // The block length covers the rate and codec bytes as well as the samples, hence n + 2, stored
  // low byte first in 24 bits. The rate byte 156 is 256 - 1,000,000 / 10,000.
  f.insert(f.end(), {1, uint8_t(n + 2), uint8_t((n + 2) >> 8), uint8_t((n + 2) >> 16), 156, 0});
  for (uint32_t i = 0; i < n; ++i) f.push_back(static_cast<uint8_t>(0x80 + (i % 2 ? 40 : -40)));
  f.push_back(0);
  return f;
}

uint16_t largest_free() {
  pc::Registers r{};
  r.set_AH(0x48);
  // More paragraphs than DOS can grant: the request fails and BX comes back holding the largest
  // free block.
  r.BX = 0xFFFF;
  pc::int21(r);
  return r.BX;
}

void take_all_memory() {
  pc::Registers r{};
  r.set_AH(0x48);
  r.BX = largest_free();
  pc::int21(r);
}

std::vector<uint16_t> functions_called() {
  std::vector<uint16_t> f;
  for (const auto& c : pc::voicedrv::call_log()) f.push_back(c.function);
  return f;
}

void VoxTest::SetUp() {
  host.audio = true;
  testing_support::power_on(host);
  DEMO_NS::state_reset();
  DEMO_NS::vocplay_reset();
  dir = testing_support::fixture_dir();
  old_dir = std::filesystem::current_path();
  std::filesystem::current_path(dir);
}

void VoxTest::TearDown() {
  // The scratch directory must stop being the current one before it is removed.
  std::filesystem::current_path(old_dir);
  std::filesystem::remove_all(dir);
}

}  // namespace vox_testing
