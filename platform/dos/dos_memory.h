// DOS conventional memory: the arena that INT 21h functions 48h and 49h hand out in blocks
// of paragraphs, each preceded by one paragraph of control block, as DOS lays them out.
#pragma once
#include <cstdint>

#include "platform/hardware/memory.h"

namespace pc {

// The program image and its heap lie below the arena: the heap of the sample-loop build is
// capped at 100,000 bytes above the image's 128 KiB.
constexpr uint32_t DOS_ARENA_START = (0x20000 + 100000 + 15) & ~uint32_t{15};
constexpr uint16_t DOS_ARENA_FIRST_SEG = DOS_ARENA_START >> 4;  // first control block

// Host pointer for `len` bytes at p when they lie wholly inside one allocated block.
uint8_t* dos_block_span(FarPtr p, uint32_t len);
// Linear end of the allocated block that holds linear address a, or 0 when none does.
uint32_t dos_block_end(uint32_t a);
// All memory free again, as at power-on.
void dos_memory_reset();

}  // namespace pc
