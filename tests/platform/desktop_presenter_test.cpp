// The presenter's thread on SDL's offscreen video driver: the window opens and closes on
// request, pictures are handed over, the window's keys and close request come back, and
// following the screen stamps its presents.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/hardware/vga.h"
#include "platform/hosts/desktop/window/presenter.h"

namespace pc::desktop {
namespace {

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!presenter_.available()) GTEST_SKIP() << "no offscreen video driver in this SDL";
    presenter_.open();
    ASSERT_TRUE(presenter_.is_open());
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  // The window's input gathered until pred holds for it (bounded, so a fault cannot hang).
  template <class Pred>
  WindowInput input_until(Pred pred) {
    WindowInput all;
    for (int i = 0; i < 500 && !pred(all); ++i) {
      presenter_.show(picture_.data());
      WindowInput in = presenter_.take_input();
      all.keys.insert(all.keys.end(), in.keys.begin(), in.keys.end());
      all.quit = all.quit || in.quit;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return all;
  }

  static void push_key(SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }

  Presenter presenter_;
  std::vector<uint32_t> picture_ = std::vector<uint32_t>(SCREEN_W * SCAN_LINES, 0x00FF8000);
};

TEST_F(PresenterTest, WindowKeysComeBackInOrderAndCloseEndsIt) {
  push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  push_key(SDLK_F1, SDL_SCANCODE_F1);
  const WindowInput keys = input_until([](const WindowInput& in) { return in.keys.size() >= 2; });
  EXPECT_EQ(keys.keys, (std::vector<BiosKey>{KEY_ESC, function_key(1)}));
  EXPECT_FALSE(keys.quit);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(input_until([](const WindowInput& in) { return in.quit; }).quit);
  presenter_.close();
  EXPECT_FALSE(presenter_.is_open());
}

TEST_F(PresenterTest, ManyPicturesFasterThanTheScreenAndReopening) {
  for (int i = 0; i < 300; ++i) {
    picture_[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    presenter_.show(picture_.data());
  }
  presenter_.close();
  presenter_.show(picture_.data());  // a picture after the window went: dropped
  presenter_.open();
  EXPECT_TRUE(presenter_.is_open());
  EXPECT_TRUE(presenter_.take_input().keys.empty());
}

// The offscreen driver has no vsync, so its presents come back at once: following the screen
// must still not spin faster than one present a millisecond, and must stop when switched off.
TEST_F(PresenterTest, FollowingTheScreenStampsEveryPresentWithoutNewPictures) {
  presenter_.show(picture_.data());
  presenter_.follow_screen(true);
  std::vector<int64_t> stamps;  // gathered for a while: the window is made meanwhile
  for (int i = 0; i < 500 && stamps.size() < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::vector<int64_t> more = presenter_.take_vsync_stamps();
    stamps.insert(stamps.end(), more.begin(), more.end());
  }
  ASSERT_GE(stamps.size(), 20u);
  for (size_t i = 1; i < stamps.size(); ++i) EXPECT_GE(stamps[i] - stamps[i - 1], 1000000) << i;
  presenter_.follow_screen(false);
  presenter_.take_vsync_stamps();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(presenter_.take_vsync_stamps().empty());
}

}  // namespace
}  // namespace pc::desktop
