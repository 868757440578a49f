/*
 * Checks that video memory starts at A000h * 16 = 0xA0000.
 */
#include <gtest/gtest.h>

#include "platform/memory.h"

TEST(Memory, VideoSegmentIsAtA000) { EXPECT_EQ(pc::video(), pc::memory() + 0xA0000); }
