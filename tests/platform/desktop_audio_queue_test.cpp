// Audio queue sizes of the desktop host.
#include <gtest/gtest.h>

#include "platform/hosts/desktop/sdl_audio.h"

namespace pc::desktop {
namespace {

TEST(AudioQueue, KeepsACushionAndACeiling) {
  const unsigned rate = 48000, cushion = 480, ceiling = 1920, frame = 685;
  // clang-format off
  const struct {
    unsigned queued, n;
    QueuePlan plan;
  } cases[] = {{0, frame, {cushion, frame}},        // ran dry: silence first
               {500, frame, {0, frame}},
               {1500, frame, {0, ceiling - 1500}},  // trimmed at the ceiling
               {ceiling, frame, {0, 0}},
               {5000, frame, {0, 0}},
               {0, 0, {cushion, 0}}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(plan_queue(c.queued, c.n, rate), c.plan) << c.queued;
  EXPECT_LT(ceiling * 1000 / rate, 50u);
}

}  // namespace
}  // namespace pc::desktop
