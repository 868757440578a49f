// The terminal console reading keys from standard input that is not a terminal.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "platform/hardware/keyboard.h"
#include "platform/hosts/desktop/terminal/terminal_console.h"

namespace pc::desktop {
namespace {

// Standard input replaced by a pipe for the length of a test.
class PipedStdin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    saved_ = dup(STDIN_FILENO);
    dup2(fds_[0], STDIN_FILENO);
    keyboard_clear();
  }
  void TearDown() override {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
    keyboard_clear();
  }
  void send(const std::string& s) {
    ASSERT_EQ(write(fds_[1], s.data(), s.size()), ssize_t(s.size()));
  }
  void end_input() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  static std::vector<uint16_t> drain() {
    std::vector<uint16_t> keys;
    while (!keyboard_empty()) keys.push_back(keyboard_pop());
    return keys;
  }
  int fds_[2] = {-1, -1};
  int saved_ = -1;
};

TEST_F(PipedStdin, KeysArriveAndAnEscAloneIsTheEscKey) {
  TerminalConsole con;
  EXPECT_TRUE(con.poll_keys(false));
  EXPECT_TRUE(keyboard_empty());
  send("a\x1b");
  EXPECT_TRUE(con.poll_keys(false));
  EXPECT_EQ(drain(), (std::vector<uint16_t>{'a', 0x011B}));
  send("\x1b[21~\n");
  EXPECT_TRUE(con.poll_keys(true));
  EXPECT_EQ(drain(), (std::vector<uint16_t>{0x4400, 0x1C0D}));  // F10, then Enter
}

TEST_F(PipedStdin, EndOfInputMeansNoKeyCanCome) {
  TerminalConsole con;
  send("x");
  end_input();
  EXPECT_TRUE(con.poll_keys(true));
  EXPECT_EQ(drain(), (std::vector<uint16_t>{'x'}));
  EXPECT_FALSE(con.poll_keys(true));  // returns at once instead of waiting for ever
  EXPECT_FALSE(con.poll_keys(false));
}

// Input without end (</dev/zero) is read no faster than the BIOS ring of 15 keys takes it.
TEST_F(PipedStdin, EndlessInputIsReadAsTheKeyboardTakesIt) {
  TerminalConsole con;
  send(std::string(1000, 'k'));
  for (int round = 1; round <= 2; ++round) {
    EXPECT_TRUE(con.poll_keys(true));
    EXPECT_EQ(drain(), std::vector<uint16_t>(15, 'k'));
    int waiting = 0;
    ASSERT_EQ(ioctl(fds_[0], FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 1000 - 15 * round);
  }
}

}  // namespace
}  // namespace pc::desktop
