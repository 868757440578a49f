// How often each emulated frame is shown on a simulated screen (tests/support/refresh_sim.h:
// stamps up to 1 ms late, 2 % of them 2-4 ms more, one refresh in 2,000 missed), over a minute
// after the first two seconds: the exact mode (frames at 70.086 Hz) against the smooth mode
// (`--refresh screen`, the frames locked to the screen's refresh).
#include <cstdio>

#include "tests/support/refresh_sim.h"

namespace {

using testing_support::RefreshRun;
using testing_support::RefreshSim;
using testing_support::ScreenModel;
using testing_support::Vsync;

constexpr double FROM_NS = 2e9, SECONDS = 60;

void print_shares(const char* mode, const ScreenModel& screen, bool lock) {
  RefreshRun run = RefreshSim(screen, lock).run(FROM_NS / 1e9 + SECONDS);
  long counts[4] = {};  // never, once, twice, more
  long frames = 0;
  for (size_t f = 0; f < run.shown.size(); f++) {
    auto handover = static_cast<double>(run.handover_ns[f]);
    if (handover < FROM_NS || handover > FROM_NS + SECONDS * 1e9) continue;
    counts[run.shown[f] < 3 ? run.shown[f] : 3]++;
    frames++;
  }
  auto share = [&](int i) {
    return 100.0 * static_cast<double>(counts[i]) / static_cast<double>(frames);
  };
  std::printf("%7.2f Hz  %-6s  %6ld  %7.3f %%  %7.3f %%  %7.3f %%  %7.3f %%\n", screen.hz, mode,
              frames, share(1), share(2), share(0), share(3));
}

}  // namespace

int main() {
  std::printf("screen     mode    frames     once      twice      never      more\n");
  for (double hz : {60.0, 59.94, 75.0, 144.0}) {
    ScreenModel screen{hz, Vsync::real, 0, 1.0 / 2000};
    print_shares("exact", screen, false);
    print_shares("smooth", screen, true);
  }
  return 0;
}
