// The screensaver's command line, as XScreenSaver and its settings dialog write it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/desktop/saver/saver_options.h"

namespace {

using pc::desktop::parse_saver_options;
using pc::desktop::RefreshChoice;
using pc::desktop::SaverOptions;

// The parser expects argv as main gets it, so the program name goes in front and is counted in
// argc. The vector is taken by value, which leaves the caller's list without it.
std::optional<SaverOptions> parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "triluxor-saver");
  return parse_saver_options(static_cast<int>(args.size()), args.data(), error);
}

TEST(SaverOptions, XScreenSaversArgumentsWithOneDashOrTwo) {
  struct Case {
    std::vector<const char*> args;
    bool root;
    // 0 stands for no window given. The last two cases name the same window, as 0x2a00007 is
    // 44040199.
    unsigned long window;
    const char* build;
    bool sound;
  } cases[] = {
      {{}, false, 0, "trilumod", false},
      {{"-root"}, true, 0, "trilumod", false},
      {{"--root", "--build", "triluxor", "--sound"}, true, 0, "triluxor", true},
      {{"-window-id", "0x2a00007"}, false, 0x2a00007, "trilumod", false},
      {{"--window-id=44040199"}, false, 44040199, "trilumod", false},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto o = parse(c.args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->root, c.root);
    EXPECT_EQ(o->window_id, c.window);
    EXPECT_EQ(o->build, c.build);
    EXPECT_EQ(o->sound, c.sound);
  }
  std::string error;
  // One and two dashes are mixed in a single command line, with each value as a separate argument.
  const auto o = parse({"--refresh", "screen", "--attract", "my.keys", "-data", "d"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->refresh.kind, RefreshChoice::screen);
  EXPECT_EQ(o->attract, "my.keys");
  EXPECT_EQ(o->data, "d");
}

TEST(SaverOptions, UsageErrorsNameTheirFault) {
  // The second text must occur somewhere in the error, so the rest of the wording is free to
  // change. A window of 0 is refused when given outright, though it is also what the result holds
  // without the option.
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--window-id", "0"}, "--window-id"},
      {{"--window-id", "0xzz"}, "0xzz"},
      {{"--window-id"}, "needs a value"},
      {{"--build", "doom"}, "--build"},
      {{"--refresh", "fast"}, "fast"},
      {{"--sound=yes"}, "takes no value"},
      {{"--fullscreen"}, "unknown option --fullscreen"},
  };
  for (const auto& [args, named] : cases) {
    std::string error;
    EXPECT_FALSE(parse(args, error)) << args[0];
    EXPECT_NE(error.find(named), std::string::npos) << args[0] << ": " << error;
  }
}

}  // namespace
