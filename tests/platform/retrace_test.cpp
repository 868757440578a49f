// The retrace: input status 1 moves time to the next change of its bit and reports each
// retrace start; the machine then renders the sound, lets the host show the refresh and runs
// the hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/hardware/clock.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/vga.h"
#include "platform/machine.h"
#include "platform/retrace.h"
#include "tests/support/powered_pc.h"

namespace {

std::vector<uint64_t> g_reported;
void record_start(uint64_t t) { g_reported.push_back(t); }

// 800 dots a line, 449 lines a frame, the retrace on lines 412 and 413.
class Retrace : public testing_support::PoweredPc {};
class RetraceWithSound : public testing_support::PoweredPc {
 protected:
  RetraceWithSound() : PoweredPc(true) {}
};

TEST_F(Retrace, StatusReadsMoveTimeEdgeByEdgeAndReportEachStartOnce) {
  g_reported.clear();
  pc::vga_on_retrace_start(record_start);
  const struct {
    uint8_t value;  // the bit as the read finds it
    uint64_t now_after;
    size_t reports;
  } reads[] = {{0x00, 329600, 1},  // display: on to the retrace start
               {0x09, 331200, 1},  // retrace: on to its end
               {0x00, 688800, 2},  // next frame's retrace start
               {0x09, 690400, 2}};
  for (const auto& r : reads) {
    EXPECT_EQ(pc::inb(pc::INPUT_STATUS_1), r.value) << r.now_after;
    EXPECT_EQ(pc::clock_now(), r.now_after);
    EXPECT_EQ(g_reported.size(), r.reports) << r.now_after;
  }
  EXPECT_EQ(g_reported, (std::vector<uint64_t>{329600, 688800}));
}

TEST_F(RetraceWithSound, HooksRunAfterTheSoundAndTheHostAndGoAtPowerOn) {
  std::vector<uint64_t> refreshes_seen;
  uint64_t samples_seen = 0;
  pc::on_retrace([&] {
    refreshes_seen.push_back(host.retraces);
    samples_seen = host.audio_samples;
  });
  for (int i = 0; i < 4; ++i) pc::inb(pc::INPUT_STATUS_1);
  EXPECT_EQ(refreshes_seen, (std::vector<uint64_t>{1, 2}));
  // Up to the second retrace start at 48 kHz: 1,313 samples, less the output filter's delay.
  EXPECT_GT(samples_seen, 1000u);
  EXPECT_LE(samples_seen, uint64_t{48000} * 688800 / 25175000 + 1);

  pc::machine_reset();
  for (int i = 0; i < 4; ++i) pc::inb(pc::INPUT_STATUS_1);
  EXPECT_EQ(refreshes_seen.size(), 2u);
  EXPECT_EQ(host.retraces, 4u);
}

}  // namespace
