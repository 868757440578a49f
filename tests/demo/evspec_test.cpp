// CRT controller programming through the BIOS-recorded port, and what the display shows.
#include <gtest/gtest.h>

#include <vector>

#include "evbios/evbios.h"
#include "evspec/evspec.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/vga.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;

// Checks the registers behind the split display by programming them, reading them back and
// scanning out a picture. The fixture sets mode 13h on a freshly powered host before each test, so
// the register checks start from that mode's own values. The split test reads the effect instead:
// shown_rows fills video memory with row numbers, and the scan-out tells which row each line
// shows.
class Evspec : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::power_on(host);
    SETVIDEOMODE(0x13);
  }
  uint8_t reg(int i) const { return pc::vga().crtc[i]; }
  pc::HeadlessHost host;
};

TEST_F(Evspec, ModeSetLeavesNoSplitAndStartZero) {
  EXPECT_EQ(pc::vga_line_compare(), 0x3FF);
  EXPECT_EQ(pc::vga_start_address(), 0);
  EXPECT_EQ(pc::vga().dac[32], (std::array<uint8_t, 3>{0, 0, 63}));
  EXPECT_TRUE(host.display_is_open);
}

TEST_F(Evspec, FirstRowEightWritesStartAddress640) {
  // A row is 320 pixels, or 80 address units of four, so row 8 starts at 640 = 0x280: high byte
  // 0x02, low byte 0x80.
  FIRSTROW(8);
  EXPECT_EQ(reg(0x0C), 0x02);
  EXPECT_EQ(reg(0x0D), 0x80);
  EXPECT_EQ(pc::peekw(0x40, 0x4E), 640);
}

TEST_F(Evspec, SplitLineSetsTenBitsAndKeepsOtherBits) {
  struct Case {
    uint16_t line;
    uint8_t r18;
    bool bit4_07, bit6_09;
  };
  // 383 is 0x17F: 0x7F goes to register 0x18, bit 8 to bit 4 of register 7, and bit 9 (clear here)
  // to bit 6 of register 9. The 0xFC00 case shows that bits above the tenth are dropped.
  for (const Case c : {Case{383, 0x7F, true, false}, Case{367, 0x6F, true, false},
                       Case{512, 0x00, false, true}, Case{0xFC00 | 383, 0x7F, true, false}}) {
    VGASETSPLIT(c.line);
    EXPECT_EQ(reg(0x18), c.r18) << c.line;
    EXPECT_EQ((reg(0x07) & 0x10) != 0, c.bit4_07) << c.line;
    EXPECT_EQ((reg(0x09) & 0x40) != 0, c.bit6_09) << c.line;
    EXPECT_EQ(reg(0x07) & ~0x10, 0x1F & ~0x10) << "other overflow bits kept";
    EXPECT_EQ(reg(0x09) & ~0x40, 0x41 & ~0x40) << "other max-scan-line bits kept";
    EXPECT_EQ(pc::vga_line_compare(), c.line & 0x3FF);
  }
}

// Which video row each scan line shows, with the display start at row 8.
std::vector<int> shown_rows(uint16_t split) {
  uint8_t* v = pc::video();
  for (int row = 0; row < 204; ++row)
    for (int x = 0; x < 320; ++x) v[(row * 320 + x) & 0xFFFF] = static_cast<uint8_t>(row);
  FIRSTROW(8);
  VGASETSPLIT(split);
  // The palette carries the row number to the output: low six bits in red, top two in green. Row
  // 199 becomes red 7, green 3, and is read back as 3 * 64 + 7.
  for (int i = 0; i < 256; ++i)
    pc::vga().dac[i] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 6), 0};
  std::vector<uint32_t> px(320 * 400);
  pc::vga_scanout(px.data());
  std::vector<int> rows;
  for (int s = 0; s < 400; ++s) {
    const uint32_t p = px[s * 320];
    rows.push_back(static_cast<int>(((p >> 16) >> 2) | (((p >> 8) & 0xFF) >> 2) << 6));
  }
  return rows;
}

TEST_F(Evspec, SplitShowsBandAtTheBottom) {
  auto rows = shown_rows(383);
  EXPECT_EQ(rows[0], 8);
  EXPECT_EQ(rows[383], 199);
  for (int s = 384; s < 400; ++s) EXPECT_EQ(rows[s], (s - 384) / 2) << s;
  rows = shown_rows(367);
  EXPECT_EQ(rows[367], 191);
  for (int s = 368; s < 400; ++s) EXPECT_EQ(rows[s], (s - 368) / 2) << s;
}

TEST_F(Evspec, RetraceWaitReturnsAtTheStartOfTheNextRetrace) {
  constexpr uint64_t start = pc::RETRACE_START_LINE * pc::DOTS_PER_LINE;
  WAITVRETRACE();
  EXPECT_EQ(host.retraces, 1u);
  // Called during a retrace: that one ends first, the next one is waited for.
  WAITVRETRACE();
  EXPECT_EQ(host.retraces, 2u);
  EXPECT_GE(pc::clock_now(), pc::DOTS_PER_FRAME + start);
  EXPECT_LT(pc::clock_now(), 2 * pc::DOTS_PER_FRAME);
}

TEST_F(Evspec, IsVgaFollowsTheDisplay) {
  EXPECT_TRUE(ISVGA());
  host.display = false;
  EXPECT_FALSE(ISVGA());
}

}  // namespace
