// The emulated PC powered on with the program's variables at their start values, for
// driving one effect's routines directly; and a data directory for the effects' demo runs: the real
// font and a small object file of our own with the given number of triangles. Removed again at the
// end of the test.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "demo/state.h"
#include "effects/random.h"
#include "platform/hosts/host/host_headless.h"
#include "tests/support/demo_run.h"

namespace effects_fixture {

struct DataDir {
  std::string path = testing_support::fixture_dir({"triluxor.fnt"});
  explicit DataDir(int objects) {
    std::ofstream f(path + "/triluxor.3dd", std::ios::binary);
    f << "% triangles for the effects tests\r\n";
    for (int o = 0; o < objects; ++o)
      f << "0\r\n-40,-30,0\r\n40,-30,0\r\n0,40,0\r\n#\r\n1,2\r\n2,3\r\n3,1\r\n#\r\n";
  }
  ~DataDir() { std::filesystem::remove_all(path); }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
};

struct PoweredOn : ::testing::Test {
  pc::HeadlessHost host;
  void SetUp() override {
    testing_support::power_on(host);
    DEMO_NS::state_reset();
    DEMO_NS::RANDSEED = 0;
  }
};

}  // namespace effects_fixture
