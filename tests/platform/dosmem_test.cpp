// DOS memory services: the arena's answers to allocate (48h) and release (49h), and the
// block bounds that far-pointer accesses are checked against.
#include <gtest/gtest.h>

#include "platform/dos/bios.h"
#include "platform/dos/dos_memory.h"
#include "tests/support/powered_pc.h"

namespace {

// Drives the DOS arena through int21 and compares its answers with segments worked out by hand. A
// set carry flag, bit 0 of FLAGS, means refusal; AX then holds the error number, and for a refused
// allocation BX holds the largest free block. Each test relies on the fresh arena of a newly
// powered PC, and each block costs its own paragraphs plus one for its control block. The last
// test looks at the same blocks through the span and end functions that guard far pointers.
struct Answer {
  bool ok;
  uint16_t ax, bx;
};

Answer dos(uint8_t ah, uint16_t bx, uint16_t es = 0) {
  pc::Registers r{};
  r.set_AH(ah);
  r.BX = bx;
  r.ES = es;
  pc::int21(r);
  return {(r.FLAGS & 1) == 0, r.AX, r.BX};
}
Answer allocate(uint16_t paras) { return dos(0x48, paras); }
Answer release(uint16_t seg) { return dos(0x49, 0, seg); }

class DosMemory : public testing_support::PoweredPc {};

// 0x20000 + 100,000 bytes = segment 386Ah for the first control block, up to A000h.
constexpr uint16_t FIRST = 0x386B;
// The control block takes the one paragraph subtracted: 40,960 - 14,442 - 1 = 26,517 paragraphs
// are left.
constexpr uint16_t ALL = 0xA000 - 0x386A - 1;

TEST_F(DosMemory, RefusalReportsTheLargestBlockAndAllOfItCanBeTaken) {
  const Answer too_big = allocate(0xFFFF);
  EXPECT_FALSE(too_big.ok);
  EXPECT_EQ(too_big.ax, 8);
  EXPECT_EQ(too_big.bx, ALL);
  const Answer all = allocate(ALL);
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.ax, FIRST);
  const Answer none = allocate(1);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.bx, 0);
}

TEST_F(DosMemory, BlocksFollowEachOtherWithAControlParagraphBetween) {
  EXPECT_EQ(allocate(4).ax, FIRST);
  EXPECT_EQ(allocate(2).ax, FIRST + 5);
  // A block of no paragraphs still takes a control block, so the next one starts one segment
  // later.
  EXPECT_EQ(allocate(0).ax, FIRST + 8);
  EXPECT_EQ(allocate(1).ax, FIRST + 9);
  EXPECT_EQ(allocate(0xFFFF).bx, ALL - (4 + 1) - (2 + 1) - (0 + 1) - (1 + 1));
}

TEST_F(DosMemory, ReleaseAcceptsOnlyTheSegmentOfAHeldBlock) {
  const uint16_t a = allocate(4).ax;
  const uint16_t b = allocate(4).ax;
  // Neither segment 0, the neighbours of a held block nor video memory names a block, and error 9
  // answers each.
  for (uint16_t bad : {uint16_t{0}, uint16_t(a + 1), uint16_t(a - 1), uint16_t{0xB800}}) {
    const Answer r = release(bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_EQ(r.ax, 9) << bad;
  }
  EXPECT_TRUE(release(a).ok);
  EXPECT_FALSE(release(a).ok);  // already free
  EXPECT_TRUE(release(b).ok);
  EXPECT_EQ(allocate(0xFFFF).bx, ALL);  // neighbours merged back into one
}

TEST_F(DosMemory, FreedSpaceIsReusedFirstFitAndMerged) {
  const uint16_t a = allocate(3).ax;
  const uint16_t b = allocate(3).ax;
  const uint16_t c = allocate(3).ax;
  release(a);
  release(b);
  EXPECT_EQ(allocate(7).ax, a);  // 3 + control + 3 fits where a and b were
  // The hole is full now, so this block goes after c: three paragraphs and a control block.
  EXPECT_EQ(allocate(1).ax, c + 4);
}

TEST_F(DosMemory, SpansStayInsideOneHeldBlockAndBlocksComeZeroed) {
  const uint16_t a = allocate(2).ax;
  const uint16_t b = allocate(2).ax;
  uint8_t* p = pc::dos_block_span({a, 0}, 32);
  ASSERT_NE(p, nullptr);
  // Marks the last of the block's 32 bytes, to show later that reuse clears it.
  p[31] = 0xAB;
  EXPECT_EQ(pc::dos_block_span({a, 31}, 1), p + 31);
  EXPECT_EQ(pc::dos_block_span({a, 31}, 2), nullptr);  // runs into b's control block
  EXPECT_EQ(pc::dos_block_span({uint16_t(a + 2), 0}, 1), nullptr);
  EXPECT_EQ(pc::dos_block_span({0, 0}, 1), nullptr);
  EXPECT_EQ(pc::dos_block_end(pc::linear(a, 5)), pc::linear(a, 32));
  // Offset 40 lies past b's 32 bytes, and 0 means that no held block contains the address.
  EXPECT_EQ(pc::dos_block_end(pc::linear(b, 40)), 0u);
  release(a);
  EXPECT_EQ(pc::dos_block_span({a, 0}, 1), nullptr);
  // First fit returns the same segment, so the byte read next is the one that held 0xAB.
  EXPECT_EQ(allocate(2).ax, a);
  EXPECT_EQ(pc::dos_block_span({a, 31}, 1)[0], 0);
}

}  // namespace
