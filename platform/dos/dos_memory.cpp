/*
 * Serves DOS memory requests from a list of arena entries kept in address order, which tile the
 * arena without gaps. Allocation splits a free entry and release joins free neighbours, so the
 * tiling holds. The outcome goes back in the registers, with carry set on failure, and the lookup
 * functions search the same list.
 */
#include "platform/dos/dos_memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos/bios.h"
#include "platform/hardware/trace.h"

namespace pc {

namespace {

constexpr uint16_t ERR_NO_MEMORY = 8;
constexpr uint16_t ERR_BAD_BLOCK = 9;

// One arena entry: its control paragraph at `mcb`, then `paras` paragraphs of memory.
struct Arena {
  uint16_t mcb;
  uint16_t paras;
  bool used;
  uint16_t seg() const { return static_cast<uint16_t>(mcb + 1); }
  uint32_t begin() const { return uint32_t{seg()} << 4; }
  uint32_t end() const { return begin() + (uint32_t{paras} << 4); }
};
std::vector<Arena> g_arena;

void fail(Registers& r, uint16_t error) {
  r.AX = error;
  r.FLAGS |= 1;
}

// An entry absorbs its free successor together with that one's control paragraph: 40 + 1 + 59
// gives 100. The index stays put after a merge so that a third free neighbour joins too.
void merge_free() {
  for (size_t i = 0; i + 1 < g_arena.size();) {
    if (!g_arena[i].used && !g_arena[i + 1].used) {
      g_arena[i].paras = static_cast<uint16_t>(g_arena[i].paras + 1 + g_arena[i + 1].paras);
      g_arena.erase(g_arena.begin() + static_cast<long>(i) + 1);
    } else {
      ++i;
    }
  }
}

// First fit, as DOS allocates by default; the rest of the free entry stays free.
void allocate(Registers& r) {
  const uint16_t want = r.BX;
  uint16_t largest = 0;
  for (size_t i = 0; i < g_arena.size(); ++i) {
    Arena& a = g_arena[i];
    if (a.used) continue;
    if (a.paras >= want) {
      if (a.paras > want) {
        // The remainder gives up one paragraph for its control block: taking 40 of 100 leaves 59,
        // and taking 99 leaves an entry of 0.
        const Arena rest{static_cast<uint16_t>(a.seg() + want),
                         static_cast<uint16_t>(a.paras - want - 1), false};
        a.paras = want;
        g_arena.insert(g_arena.begin() + static_cast<long>(i) + 1, rest);
      }
      // Indexed afresh, since the insertion may have moved the entries and left `a` dangling.
      g_arena[i].used = true;
      std::memset(memory() + g_arena[i].begin(), 0, uint32_t{want} << 4);
      r.AX = g_arena[i].seg();
      r.FLAGS &= ~1;
      return;
    }
    largest = std::max(largest, a.paras);
  }
  // On failure BX tells the caller the largest request that would have succeeded.
  r.BX = largest;
  fail(r, ERR_NO_MEMORY);
}

void release(Registers& r) {
  for (Arena& a : g_arena)
    if (a.used && a.seg() == r.ES) {
      a.used = false;
      merge_free();
      r.FLAGS &= ~1;
      return;
    }
  fail(r, ERR_BAD_BLOCK);
}

const Arena* block_holding(uint32_t a) {
  for (const Arena& b : g_arena)
    if (b.used && a >= b.begin() && a < b.end()) return &b;
  return nullptr;
}

}  // namespace

void dos_memory_reset() {
  // The last paragraph below 0xA0000 ends the free entry; its control block is the first.
  const auto paras = static_cast<uint16_t>((CONVENTIONAL_END >> 4) - DOS_ARENA_FIRST_SEG - 1);
  g_arena = {{DOS_ARENA_FIRST_SEG, paras, false}};
}

uint8_t* dos_block_span(FarPtr p, uint32_t len) {
  const uint32_t a = linear(p.seg, p.off);
  const Arena* b = block_holding(a);
  // Comparing len with the room left avoids the wrap-around that a + len could suffer.
  return (b && len <= b->end() - a) ? memory() + a : nullptr;
}

uint32_t dos_block_end(uint32_t a) {
  const Arena* b = block_holding(a);
  return b ? b->end() : 0;
}

void int21(Registers& r) {
  const Registers in = r;
  if (r.AH() == 0x48) allocate(r);
  else if (r.AH() == 0x49) release(r);
  if (tracing())
    trace("int 21h AX=%04Xh BX=%04Xh ES=%04Xh: AX=%04Xh BX=%04Xh carry %d", in.AX, in.BX, in.ES,
          r.AX, r.BX, r.FLAGS & 1);
}

}  // namespace pc
