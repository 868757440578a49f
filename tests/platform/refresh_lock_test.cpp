// The refresh lock on a simulated screen and presenter (tests/support/refresh_sim.h): once
// locked, every frame is shown the same number of refreshes, none dropped and none twice, but
// where the presenter misses a refresh, while the window is hidden, or while it is measured
// anew on the screen it moved to; a screen without vsync is found unusable.
#include "platform/hosts/realtime/refresh_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/refresh_sim.h"

namespace {

using pc::RefreshLock;
using testing_support::RefreshRun;
using testing_support::RefreshSim;
using testing_support::ScreenModel;
using testing_support::Vsync;

constexpr long CHECKED_FRAMES = 10000;
constexpr double LOCK_WITHIN_NS = 2e9;
constexpr double RELOCK_WITHIN_NS = 3e9;
constexpr double MISSED = 1.0 / 2000;

struct Case {
  const char* name;
  ScreenModel screen;
  int shown;  // refreshes each frame is shown; 0: no usable vsync
};

const Case CASES[] = {
    {"60Hz", {.hz = 60, .missed_share = MISSED}, 1},
    {"59_94Hz", {.hz = 59.94, .missed_share = MISSED}, 1},
    {"75Hz", {.hz = 75, .missed_share = MISSED}, 1},
    {"60Hz_wandering", {.hz = 60, .wander = 0.001, .missed_share = MISSED}, 1},
    {"60Hz_hidden_for_a_while", {.hz = 60, .missed_share = MISSED, .hidden_at_s = 20}, 1},
    {"60Hz_then_75Hz", {.hz = 60, .missed_share = MISSED, .change_at_s = 20, .hz_after = 75}, 1},
    {"75Hz_then_59_94Hz",
     {.hz = 75, .missed_share = MISSED, .change_at_s = 30, .hz_after = 59.94},
     1},
    {"100Hz", {.hz = 100, .missed_share = MISSED}, 1},
    {"120Hz", {.hz = 120, .missed_share = MISSED}, 2},
    {"144Hz", {.hz = 144, .missed_share = MISSED}, 2},
    {"24Hz", {.hz = 24}, 0},
    {"back_to_back", {.vsync = Vsync::back_to_back}, 0},
    {"irregular", {.vsync = Vsync::irregular}, 0},
    {"no_stamps", {.vsync = Vsync::none}, 0},
};

class RefreshLockSim : public testing::TestWithParam<Case> {};

// The frames not shown `shown` times that no missed refresh near them explains, nor the
// window being hidden.
std::string unexplained(const RefreshRun& run, const Case& c) {
  std::string out;
  double near_ns = 2.0 * c.shown * 1e9 / c.screen.hz;
  double hidden_from = c.screen.hidden_at_s * 1e9 - near_ns;
  double hidden_to = (c.screen.hidden_at_s + testing_support::HIDDEN_S) * 1e9 + near_ns;
  if (c.screen.hidden_at_s < 0) hidden_from = hidden_to = 0;
  // Moved to another screen: measured anew for a second, then locked again.
  if (c.screen.change_at_s >= 0) {
    hidden_from = c.screen.change_at_s * 1e9 - near_ns;
    hidden_to = hidden_from + RELOCK_WITHIN_NS;
  }
  auto first = static_cast<size_t>(run.first_locked_frame);
  for (size_t f = first; f < first + CHECKED_FRAMES; f++) {
    auto handover = static_cast<double>(run.handover_ns[f]);
    if (run.shown[f] == c.shown || (handover > hidden_from && handover < hidden_to)) continue;
    bool missed_near = false;
    for (int64_t m : run.missed_ns) {
      missed_near |= std::abs(static_cast<double>(m) - handover) < near_ns;
    }
    if (!missed_near) out += " " + std::to_string(f) + ":" + std::to_string(run.shown[f]);
  }
  return out;
}

TEST_P(RefreshLockSim, EveryFrameShownAlikeOnceLocked) {
  const Case& c = GetParam();
  if (c.shown == 0) {
    // Decided within the measuring time: a second of stamps, or two seconds without them.
    RefreshRun run = RefreshSim(c.screen, true).run(2.1);
    EXPECT_EQ(run.state, RefreshLock::State::unusable);
    return;
  }
  const bool moves = c.screen.change_at_s >= 0;
  const double slowest = moves ? std::min(c.screen.hz, c.screen.hz_after) : c.screen.hz;
  const double measuring_s = moves ? 2.5 + RELOCK_WITHIN_NS / 1e9 : 2.5;
  RefreshRun run = RefreshSim(c.screen, true).run(measuring_s + CHECKED_FRAMES * c.shown / slowest);
  ASSERT_EQ(run.state, RefreshLock::State::locked_on);
  EXPECT_EQ(run.refreshes_per_frame, c.shown);
  const double hz = moves ? c.screen.hz_after : c.screen.hz;
  EXPECT_NEAR(run.screen_hz, hz, hz * (2 * c.screen.wander + 5e-4));
  ASSERT_GE(run.first_locked_frame, 0);
  EXPECT_LE(run.handover_ns[static_cast<size_t>(run.first_locked_frame)], LOCK_WITHIN_NS);
  ASSERT_GE(static_cast<long>(run.shown.size()), run.first_locked_frame + CHECKED_FRAMES);
  EXPECT_EQ(unexplained(run, c), "") << "frame:times shown";
  if (!moves) {
    // Locked on, even while it pulls into phase, each frame is within 2 % of its refreshes'
    // time (beside what the measured rate may be off).
    const double refreshes_ns = c.shown * 1e9 / hz, bound = 0.02 + 2 * c.screen.wander + 5e-4;
    for (double ns : run.locked_lengths_ns) ASSERT_NEAR(ns / refreshes_ns, 1, bound) << ns;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RefreshLockSim, testing::ValuesIn(CASES),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
