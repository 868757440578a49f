// The BIOS keyboard buffer: a ring of 16 words at 0040:001E that keeps one word free, so it
// holds 15 keys; a key typed into a full buffer is lost (the BIOS beeps).
#include <gtest/gtest.h>

#include "platform/hardware/keyboard.h"

namespace {

uint16_t key(int k) { return static_cast<uint16_t>(((0x10 + k) << 8) | ('a' + k)); }
bool push(int k) {
  return pc::keyboard_push(static_cast<uint8_t>('a' + k), static_cast<uint8_t>(0x10 + k));
}

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
  pc::keyboard_clear();
  for (int k = 0; k < 15; ++k) ASSERT_TRUE(push(k)) << k;
  EXPECT_FALSE(push(15)) << "the 16th key";
  EXPECT_FALSE(push(16));
  for (int k = 0; k < 15; ++k) EXPECT_EQ(pc::keyboard_pop(), key(k)) << k;
  EXPECT_TRUE(pc::keyboard_empty());
}

// Taking a key from a full buffer frees one place, at the end of the ring's order.
TEST(KeyboardBuffer, FullBufferTakesAKeyAgainOnceOneIsRead) {
  pc::keyboard_clear();
  for (int k = 0; k < 15; ++k) push(k);
  for (int round = 0; round < 20; ++round) {  // more than once around the ring
    EXPECT_EQ(pc::keyboard_pop(), key(round));
    ASSERT_TRUE(push(15 + round));
    EXPECT_FALSE(push(99));
  }
  for (int k = 20; k < 35; ++k) EXPECT_EQ(pc::keyboard_pop(), key(k));
  EXPECT_TRUE(pc::keyboard_empty());
  pc::keyboard_clear();
}

}  // namespace
