/*
 * Keeps the emulated address space in one flat array, plus a table that gives host buffers segment
 * numbers of their own. Word access goes straight to the array; only resolve consults the table,
 * and it checks the whole range before handing out a pointer.
 */
#include "platform/hardware/memory.h"

#include <cstring>
#include <vector>

namespace pc {

namespace {

alignas(64) uint8_t g_memory[MEMORY_SIZE];

struct HostSegment {
  uint16_t seg;
  uint8_t* base;
  uint32_t size;
};
std::vector<HostSegment> g_host_segments;
// Host-mapped segments are numbered above the top of memory so they never alias it; 16 fit.
constexpr uint16_t FIRST_HOST_SEG = 0xF000;
constexpr uint16_t HOST_SEG_STEP = 0x100;

}  // namespace

uint8_t* memory() { return g_memory; }

uint16_t peekw(uint16_t seg, uint16_t off) {
  const uint32_t a = linear(seg, off);
  // The high byte's address wraps: a word at FFFFFh takes its high byte from address 0.
  return static_cast<uint16_t>(g_memory[a] | (g_memory[(a + 1) & (MEMORY_SIZE - 1)] << 8));
}

void pokew(uint16_t seg, uint16_t off, uint16_t v) {
  const uint32_t a = linear(seg, off);
  g_memory[a] = static_cast<uint8_t>(v);
  g_memory[(a + 1) & (MEMORY_SIZE - 1)] = static_cast<uint8_t>(v >> 8);
}

uint16_t map_host_segment(void* base, uint32_t size) {
  // Mapping the same base again keeps its segment and only updates the size, so far pointers
  // already given out stay valid.
  for (auto& s : g_host_segments)
    if (s.base == base) {
      s.size = size;
      return s.seg;
    }
  const auto seg = static_cast<uint16_t>(FIRST_HOST_SEG + g_host_segments.size() * HOST_SEG_STEP);
  g_host_segments.push_back({seg, static_cast<uint8_t*>(base), size});
  return seg;
}

uint8_t* resolve(FarPtr p, uint32_t len) {
  for (const auto& s : g_host_segments)
    if (p.seg == s.seg) return (uint32_t{p.off} + len <= s.size) ? s.base + p.off : nullptr;
  const uint32_t a = linear(p.seg, p.off);
  // Each region is tested on its own, so a range across the border fails: 20h bytes at 9FFF0h lie
  // in neither.
  const bool in_dos = a + len <= CONVENTIONAL_END;
  const bool in_video = a >= linear(SCRSEG, 0) && a + len <= linear(SCRSEG, 0) + VIDEO_SIZE;
  return (in_dos || in_video) ? g_memory + a : nullptr;
}

void memory_reset() {
  std::memset(g_memory, 0, sizeof g_memory);
  g_host_segments.clear();
  pokew(BIOS_DATA_SEG, 0x63, 0x3D4);             // CRT controller base of a colour adapter
  g_memory[linear(BIOS_DATA_SEG, 0x49)] = 0x03;  // current video mode: 80x25 colour text
}

}  // namespace pc
