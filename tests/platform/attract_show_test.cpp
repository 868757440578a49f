// The attract show: a key script given again every period (its last frame), until a person
// takes over; and the files it is read from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/hardware/keyboard.h"
#include "platform/hosts/host/headless_run.h"
#include "platform/hosts/input/attract_show.h"

namespace {

namespace fs = std::filesystem;

// The characters the show puts into the keyboard in `frame`.
std::string keys_of(const pc::AttractShow& show, uint64_t frame) {
  show.give_keys(frame);
  std::string chars;
  while (!pc::keyboard_empty()) chars += static_cast<char>(pc::keyboard_pop() & 0xFF);
  return chars;
}

struct Show : ::testing::Test {
  pc::HeadlessHost host;
  void SetUp() override { pc::power_on(host); }
};

TEST_F(Show, GivesItsKeysAgainEveryPeriodUntilHandedOver) {
  pc::KeyScript loop;
  std::string error;
  ASSERT_TRUE(parse_key_script("5:b 3:a 5:c 8:d", loop, error)) << error;
  pc::AttractShow show(loop);
  EXPECT_EQ(show.period(), 8u) << "the period is the last key's frame";
  // Frames of the loop (from 1) with their keys, by the rule frame = k * 8 + F.
  const std::map<uint64_t, std::string> in_loop = {{3, "a"}, {5, "bc"}, {0, "d"}};
  // The first loops, and loops a year of frames (2.2 thousand million) on.
  for (const uint64_t base : {uint64_t{0}, uint64_t{2'210'000'000}})
    for (uint64_t frame = base + 1; frame <= base + 30; ++frame) {
      const auto it = in_loop.find(frame % 8);
      EXPECT_EQ(keys_of(show, frame), it == in_loop.end() ? "" : it->second) << frame;
    }
  show.hand_over();
  EXPECT_FALSE(show.showing());
  EXPECT_EQ(keys_of(show, 13), "") << "a show handed over gives no keys";
}

TEST(ShowFile, IsReadOrItsFaultNamed) {
  const fs::path dir = fs::temp_directory_path() / ("trilu-show-" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* name;
    const char* text;  // nullptr: no such file
    bool loads, unreadable;
    const char* said;
  } cases[] = {
      {"good.keys", "10:space\n20:F\n", true, false, ""},
      {"missing.keys", nullptr, false, true, "cannot read the show"},
      {"bad.keys", "10:space 20:nokey\n", false, false, "bad key item: 20:nokey"},
      {"empty.keys", " \n", false, false, "holds no keys"},
  };
  for (const Case& c : cases) {
    if (c.text) std::ofstream(dir / c.name) << c.text;
    const pc::LoadedShow loaded = pc::load_attract_show(dir / c.name);
    EXPECT_EQ(loaded.show.has_value(), c.loads) << c.name;
    EXPECT_EQ(loaded.unreadable, c.unreadable) << c.name;
    EXPECT_NE(loaded.error.find(c.said), std::string::npos) << c.name << ": " << loaded.error;
    if (!c.loads) {
      EXPECT_NE(loaded.error.find(c.name), std::string::npos) << loaded.error;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
