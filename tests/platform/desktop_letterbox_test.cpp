// Picture placement of the desktop host: the 4:3 letterbox, prescale and window size.
#include <gtest/gtest.h>

#include "platform/hosts/desktop/window/letterbox.h"

namespace pc::desktop {
namespace {

// Checks the placement arithmetic with plain numbers and no window: the 4:3 picture area, the
// prescale factors and the window size.
TEST(Letterbox, PictureIsTheLargestCentred4To3Area) {
  // For 1280 x 1024 the height is 1280 * 3 / 4 = 960, which leaves (1024 - 960) / 2 = 32 above.
  const struct {
    int w, h;
    Rect pic;
  } cases[] = {{1920, 1080, {240, 0, 1440, 1080}},
               {1280, 1024, {0, 32, 1280, 960}},
               {640, 480, {0, 0, 640, 480}},
               {1000, 1000, {0, 125, 1000, 750}},
               {3, 1, {1, 0, 1, 1}},
               {0, 100, {0, 0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(letterbox_4_3(c.w, c.h), c.pic) << c.w << "x" << c.h;
}

TEST(Letterbox, PrescaleReachesThePictureWithWholeFactors) {
  // Factors round up: 1440 / 320 = 4.5 gives 5 and 1080 / 400 = 2.7 gives 3.
  EXPECT_EQ(prescale_for({240, 0, 1440, 1080}, 320, 400, 16384), (Prescale{5, 3}));
  EXPECT_EQ(prescale_for({0, 0, 640, 480}, 320, 400, 16384), (Prescale{2, 2}));
  EXPECT_EQ(prescale_for({0, 0, 320, 240}, 320, 400, 16384), (Prescale{1, 1}));
  EXPECT_EQ(prescale_for({0, 0, 7680, 5760}, 320, 400, 2048), (Prescale{6, 5}));  // texture limit
  EXPECT_EQ(window_size_for(1920, 1080), (Rect{0, 0, 1280, 960}));
  EXPECT_EQ(window_size_for(300, 200), (Rect{0, 0, 320, 240}));
}

}  // namespace
}  // namespace pc::desktop
