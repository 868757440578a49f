// The register block: AL is the low byte of AX and AH the high one, and so on for BX..DX.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/dos/bios.h"

namespace {

TEST(Registers, ByteHalvesAreTheWordsLowAndHighBytes) {
  pc::Registers r{};
  r.AX = 0x1234;
  r.BX = 0x5678;
  r.CX = 0x9ABC;
  r.DX = 0xDEF0;
  EXPECT_EQ((std::array{r.AL(), r.AH(), r.BL(), r.BH(), r.CL(), r.CH(), r.DL(), r.DH()}),
            (std::array<uint8_t, 8>{0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE}));
  r.set_AH(0xA1);
  r.set_BL(0xB2);
  r.set_CH(0xC3);
  r.set_DL(0xD4);
  EXPECT_EQ((std::array{r.AX, r.BX, r.CX, r.DX}),
            (std::array<uint16_t, 4>{0xA134, 0x56B2, 0xC3BC, 0xDED4}));
  r.set_AL(0x01);
  r.set_BH(0x02);
  r.set_CL(0x03);
  r.set_DH(0x04);
  EXPECT_EQ((std::array{r.AX, r.BX, r.CX, r.DX}),
            (std::array<uint16_t, 4>{0xA101, 0x02B2, 0xC303, 0x04D4}));
}

}  // namespace
