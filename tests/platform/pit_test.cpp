// The timer chip's counts as the 8253/8254 takes them: the control word at 43h chooses the
// channel, the access (low byte, high byte, or low then high) and the mode; a count of 0
// means 65,536; the counter latch command (access 00) changes neither mode nor a count
// half written.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "platform/hardware/clock.h"
#include "platform/hardware/pit.h"
#include "platform/hardware/ports.h"
#include "platform/machine.h"
#include "tests/support/powered_pc.h"

namespace {

class Pit : public testing_support::PoweredPc {};

using Writes = std::initializer_list<std::pair<uint16_t, uint8_t>>;

TEST_F(Pit, AccessModesLoadTheirBytes) {
  struct Case {
    const char* what;
    Writes writes;
    int channel;
    uint32_t period;
    uint8_t mode;
  } cases[] = {
      {"low byte only", {{0x43, 0x14}, {0x40, 0x34}}, 0, 0x34, 2},
      {"high byte only", {{0x43, 0x26}, {0x40, 0x12}}, 0, 0x1200, 3},
      {"low then high", {{0x43, 0x36}, {0x40, 0x34}, {0x40, 0x12}}, 0, 0x1234, 3},
      {"two counts in a row",
       {{0x43, 0x36}, {0x40, 1}, {0x40, 2}, {0x40, 3}, {0x40, 4}},
       0,
       0x0403,
       3},
      {"only the low byte of two", {{0x43, 0x34}, {0x40, 0x99}}, 0, 65536, 2},
      {"zero is 65,536", {{0x43, 0x36}, {0x40, 0}, {0x40, 0}}, 0, 65536, 3},
      {"zero low byte only", {{0x43, 0x16}, {0x40, 0}}, 0, 65536, 3},
      {"control word restarts the byte order",
       {{0x43, 0x36}, {0x40, 0x11}, {0x43, 0x36}, {0x40, 0x78}, {0x40, 0x56}},
       0,
       0x5678,
       3},
      {"latch between the bytes",
       {{0x43, 0x36}, {0x40, 0x34}, {0x43, 0x00}, {0x40, 0x12}},
       0,
       0x1234,
       3},
      {"latch after a low-byte-only control word",
       {{0x43, 0x14}, {0x43, 0x00}, {0x40, 0x21}},
       0,
       0x21,
       2},
      {"channel 2", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}}, 2, 0x04A9, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pc::machine_reset();
    for (const auto& [port, value] : c.writes) pc::outb(port, value);
    EXPECT_EQ(pc::pit_period(c.channel), c.period);
    EXPECT_EQ(pc::pit_mode(c.channel), c.mode);
    if (c.channel != 0) {
      EXPECT_EQ(pc::pit_period(0), 65536u) << "channel 0 untouched";
    }
  }
}

int g_interrupts = 0;

// The count in effect sets the rate of the timer interrupt: 1,193,180 Hz / count, on a PC
// just switched on and on one that has been on for ten years, over the instant where the
// dots times the timer's rate reach 514 * 2^64.
TEST_F(Pit, ChannelZeroInterruptsOncePerCount) {
  for (const uint64_t on : {uint64_t{0}, uint64_t{7'946'518'076'792'736}}) {
    for (const Writes& w : {Writes{{0x43, 0x36}, {0x40, 0xA9}, {0x40, 0x04}},  // 1193
                            Writes{{0x43, 0x26}, {0x40, 0x10}}}) {             // 4096
      pc::machine_reset(on);
      for (const auto& [port, value] : w) pc::outb(port, value);
      g_interrupts = 0;
      pc::set_timer_vector([] { ++g_interrupts; });
      const uint32_t count = pc::pit_period(0);
      pc::clock_advance_to(pc::clock_now() + pc::DOT_CLOCK_HZ);  // one second
      EXPECT_NEAR(g_interrupts, 1193180.0 / count, 1.0) << count << " from " << on;
    }
  }
}

}  // namespace
