// The VGA's registers as the program reaches them through ports: the default palette of
// the mode set, the DAC's index stepping, the CRT controller's 5-bit index, and where the
// retraces fall at the standard and at other refresh rates.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/hardware/ports.h"
#include "platform/hardware/vga.h"
#include "platform/machine.h"
#include "platform/retrace.h"
#include "tests/support/powered_pc.h"
#include "tests/support/testdata.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

class Vga : public testing_support::PoweredPc {};

// The standard table from the tests' own data file: "index red green blue" lines.
std::array<Rgb, 256> standard_palette() {
  std::ifstream f(testing_support::source_dir() + "/tests/data/vga-default-palette.txt");
  std::array<Rgb, 256> p{};
  std::array<bool, 256> seen{};
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    unsigned i, r, g, b;
    if (!(in >> i >> r >> g >> b) || i > 255) ADD_FAILURE() << "bad line: " << line;
    else p[i] = {uint8_t(r), uint8_t(g), uint8_t(b)}, seen[i] = true;
  }
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(seen[i]) << "entry " << i << " missing from the file";
  return p;
}

Rgb read_entry() {
  Rgb c;
  for (auto& v : c) v = pc::inb(pc::DAC_DATA);
  return c;
}

TEST_F(Vga, ModeSetLoadsTheStandardDefaultPalette) {
  const auto standard = standard_palette();
  pc::vga_set_mode13();
  pc::outb(pc::DAC_READ_INDEX, 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(read_entry(), standard[i]) << "entry " << i;
  EXPECT_EQ(pc::VGA_DEFAULT_PALETTE, standard);
}

// Each index register steps to the next entry after three bytes, from 255 on to 0; the
// write index reads back from 3C8h; a new index starts again at red; data are 6 bits.
TEST_F(Vga, DacIndicesStepAfterEveryThirdByte) {
  pc::outb(pc::DAC_WRITE_INDEX, 254);
  for (uint8_t v : {1, 2, 3, 4, 5, 6, 7, 8, 0xFF}) pc::outb(pc::DAC_DATA, v);
  EXPECT_EQ(pc::inb(pc::DAC_WRITE_INDEX), 1);
  EXPECT_EQ(pc::vga().dac[254], (Rgb{1, 2, 3}));
  EXPECT_EQ(pc::vga().dac[255], (Rgb{4, 5, 6}));
  EXPECT_EQ(pc::vga().dac[0], (Rgb{7, 8, 0x3F}));

  pc::outb(pc::DAC_WRITE_INDEX, 9);
  pc::outb(pc::DAC_DATA, 40);
  pc::outb(pc::DAC_WRITE_INDEX, 10);  // a new index: red again
  for (uint8_t v : {11, 12, 13}) pc::outb(pc::DAC_DATA, v);
  EXPECT_EQ(pc::vga().dac[10], (Rgb{11, 12, 13}));
  EXPECT_EQ(pc::inb(pc::DAC_WRITE_INDEX), 11);

  pc::outb(pc::DAC_READ_INDEX, 255);
  EXPECT_EQ(read_entry(), (Rgb{4, 5, 6}));
  EXPECT_EQ(read_entry(), (Rgb{7, 8, 0x3F}));
  pc::inb(pc::DAC_DATA);
  pc::outb(pc::DAC_READ_INDEX, 10);  // a new index: red again
  EXPECT_EQ(read_entry(), (Rgb{11, 12, 13}));
}

// The index register holds 5 bits (registers 00h..18h exist); the bits above are ignored.
TEST_F(Vga, CrtcIndexKeepsItsLowFiveBits) {
  struct Case {
    uint8_t index_written;
    uint8_t reg;
  };
  for (const Case c :
       {Case{0x0C, 0x0C}, Case{0xEC, 0x0C}, Case{0x2D, 0x0D}, Case{0xF8, 0x18}, Case{0x47, 0x07}}) {
    SCOPED_TRACE(int(c.index_written));
    pc::vga().crtc.fill(0);
    pc::outb(pc::CRTC_INDEX, c.index_written);
    EXPECT_EQ(pc::inb(pc::CRTC_INDEX) & 0x1F, c.reg);
    pc::outb(pc::CRTC_DATA, 0x5A);
    for (int r = 0; r < 0x19; ++r) EXPECT_EQ(pc::vga().crtc[r], r == c.reg ? 0x5A : 0) << r;
    EXPECT_EQ(pc::inb(pc::CRTC_DATA), 0x5A);
  }
  // Indices 19h..1Fh name no register: writes there change none.
  pc::vga().crtc.fill(0);
  for (uint8_t i = 0x19; i <= 0x1F; ++i) {
    pc::outb(pc::CRTC_INDEX, i);
    pc::outb(pc::CRTC_DATA, 0x77);
  }
  for (int r = 0; r < 0x19; ++r) EXPECT_EQ(pc::vga().crtc[r], 0) << r;
  // The start address and line compare the display uses come from the masked registers.
  pc::outb(pc::CRTC_INDEX, 0xEC);
  pc::outb(pc::CRTC_DATA, 0x12);
  pc::outb(pc::CRTC_INDEX, 0xED);
  pc::outb(pc::CRTC_DATA, 0x34);
  EXPECT_EQ(pc::vga_start_address(), 0x1234);
}

}  // namespace

// The time of the next read of input status 1 that finds the retrace bit as wanted.
uint64_t read_until(bool in_retrace) {
  while (true) {
    const uint64_t t = pc::clock_now();
    if (bool(pc::inb(pc::INPUT_STATUS_1) & 0x08) == in_retrace) return t;
  }
}

// The times of the next n retrace starts and ends, as a poll of input status 1 sees them.
std::vector<std::pair<uint64_t, uint64_t>> retraces(int n) {
  std::vector<std::pair<uint64_t, uint64_t>> out;
  while (static_cast<int>(out.size()) < n) {
    const uint64_t start = read_until(true);
    out.emplace_back(start, read_until(false));
  }
  return out;
}

// Frame k of a rate of f Hz starts at k / f s; its retrace lies on lines 412 and 413 of 449
// of that frame, as at the standard 800 x 449 dots.
uint64_t frame_start(uint64_t k, uint64_t mhz) { return k * 25175000 * 1000 / mhz; }

// Also on a PC powered on ten years ago, at the start of frame 22,117,555,123 (of 70.086 Hz).
TEST_F(Vga, RetraceKeepsItsPlaceInFramesOfAnyRate) {
  for (const uint64_t on : {uint64_t{0}, uint64_t{22'117'555'123} * 359200}) {
    for (const uint64_t mhz : {70086u, 60000u, 59940u, 75000u}) {
      SCOPED_TRACE(std::to_string(mhz) + " mHz from " + std::to_string(on));
      pc::machine_reset(on);
      if (mhz != 70086) pc::vga_set_refresh(pc::Refresh::of_millihertz(mhz));
      const auto seen = retraces(3000);
      for (uint64_t k = 0; k < seen.size(); k += 997) {
        const uint64_t s = mhz == 70086 ? k * 359200 : frame_start(k, mhz);
        const uint64_t len = (mhz == 70086 ? (k + 1) * 359200 : frame_start(k + 1, mhz)) - s;
        EXPECT_EQ(seen[k].first, on + s + len * 412 / 449) << k;
        EXPECT_EQ(seen[k].second, on + s + len * 414 / 449) << k;
      }
    }
  }
}

TEST_F(Vga, NextRefreshTakesOverAtTheNextFrameStart) {
  // Set at frame 0's retrace, as the desktop host does.
  pc::on_retrace([] {
    if (pc::clock_now() < 359200) pc::vga_set_next_refresh(pc::Refresh::of_millihertz(60000));
  });
  const auto seen = retraces(3);
  EXPECT_EQ(seen[0].first, 329600u);
  EXPECT_EQ(seen[1].first, 359200 + frame_start(1, 60000) * 412 / 449);
  EXPECT_EQ(seen[2].first, 359200 + frame_start(1, 60000) + frame_start(1, 60000) * 412 / 449);
}

// What scan line s, pixel x shows in the 256-colour mode: the lines are double-scanned
// from the start address (in units of four bytes) on; after the line-compare line the
// display starts again at byte 0; addresses wrap at 64 KiB; a 6-bit DAC level v shows as
// the 8-bit level v * 255 / 63 rounded down, which (v << 2) | (v >> 4) equals.
uint32_t shown_pixel(const pc::Vga& a, const std::vector<uint8_t>& mem, int s, int x) {
  const uint32_t start = ((a.crtc[0x0C] << 8) | a.crtc[0x0D]) * 4u;
  const int L = a.crtc[0x18] | ((a.crtc[0x07] & 0x10) << 4) | ((a.crtc[0x09] & 0x40) << 3);
  const uint32_t addr = s <= L ? start + (s / 2) * 320 + x : ((s - L - 1) / 2) * 320 + x;
  const auto& e = a.dac[mem[addr % 65536]];
  auto c8 = [](unsigned v) { return static_cast<uint32_t>(v * 4 + v / 16); };
  return c8(e[0]) << 16 | c8(e[1]) << 8 | c8(e[2]);
}

// Random video memory and palette, the start address and line compare where the rows wrap at
// 64 KiB (mid-row and on a row's edge), split the screen, or leave it whole.
TEST(VgaScanout, ShowsTheRowsTheCrtcAddresses) {
  struct Case {
    uint16_t start, line_compare;
  };
  const Case cases[] = {{0, 0x3FF},      {0x3E80, 0x3FF}, {0x3FFF, 0x3FF}, {0xFFF0, 0x3FF},
                        {0x3F00, 0x3FF}, {0x1234, 383},   {0x0010, 0},     {0xFFFF, 398},
                        {0x0050, 399},   {0x2000, 200}};
  std::mt19937 rng(7);
  std::vector<uint8_t> mem(65536);
  for (auto& b : mem) b = static_cast<uint8_t>(rng());
  pc::Vga a;
  for (auto& e : a.dac)
    for (auto& v : e) v = static_cast<uint8_t>(rng() & 63);
  std::vector<uint32_t> out(320 * 400);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " line compare " << c.line_compare);
    a.crtc[0x0C] = static_cast<uint8_t>(c.start >> 8);
    a.crtc[0x0D] = static_cast<uint8_t>(c.start);
    a.crtc[0x18] = static_cast<uint8_t>(c.line_compare);
    a.crtc[0x07] = static_cast<uint8_t>((c.line_compare >> 4) & 0x10);
    a.crtc[0x09] = static_cast<uint8_t>((c.line_compare >> 3) & 0x40);
    pc::vga_scanout(a, mem.data(), out.data());
    int wrong = 0;
    for (int s = 0; s < 400; ++s)
      for (int x = 0; x < 320; ++x)
        if (out[s * 320 + x] != shown_pixel(a, mem, s, x) && ++wrong <= 3)
          ADD_FAILURE() << "line " << s << " pixel " << x;
  }
}
