// The emulated PC's real-mode address space: 1 MiB of bytes, addressed segment:offset.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pc {

constexpr uint32_t MEMORY_SIZE = 0x100000;
constexpr uint16_t BIOS_DATA_SEG = 0x0040;
constexpr uint16_t SCRSEG = 0xA000;             // video segment of the 256-colour mode
constexpr uint32_t VIDEO_SIZE = 0x10000;        // 64 KiB of video memory
constexpr uint32_t CONVENTIONAL_END = 0xA0000;  // end of the 640 KiB of DOS memory

// A far pointer: segment and offset. Nil is 0:0.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;
  bool nil() const { return seg == 0 && off == 0; }
  bool operator==(const FarPtr&) const = default;
};

constexpr uint32_t linear(uint16_t seg, uint16_t off) { return (uint32_t{seg} << 4) + off; }

// Whole address space; used by the BIOS, DOS and devices of the emulated PC.
uint8_t* memory();
// Video memory at A000:0000 (64 KiB); its first 64,000 bytes are the 320x200 frame buffer.
inline uint8_t* video() { return memory() + linear(SCRSEG, 0); }

uint16_t peekw(uint16_t seg, uint16_t off);  // little-endian word access
void pokew(uint16_t seg, uint16_t off, uint16_t v);

// Program data that lives in host memory but has a segment of its own, so that BIOS and
// driver calls given ES:DX-style addresses reach it. Returns the segment assigned.
uint16_t map_host_segment(void* base, uint32_t size);
// Host pointer for `len` bytes at seg:off, or nullptr when they do not lie wholly inside
// conventional memory, video memory or one mapped host segment.
uint8_t* resolve(FarPtr p, uint32_t len);

// Clears memory and mappings and lays out the BIOS data area as at power-on.
void memory_reset();

}  // namespace pc
