#include "memalloc/memalloc.h"

#include "platform/dos/bios.h"
#include "platform/types.h"

namespace DEMO_NS {

// DOS answers a request it cannot meet with the largest size it has in BX.
void ALLOCATEMEM(pc::FarPtr& PT, int32_t SIZE) {
  const auto SIZEINTERN = static_cast<uint16_t>(static_cast<uint32_t>(pc::add32(SIZE, 15)) >> 4);
  pc::Registers r{};
  r.set_AH(0x48);
  r.BX = SIZEINTERN;
  pc::int21(r);
  PT = (r.BX == SIZEINTERN) ? pc::FarPtr{r.AX, 0} : pc::FarPtr{};
}

bool ALLOCATEMEMFUNC(pc::FarPtr& PT, int32_t SIZE) {
  ALLOCATEMEM(PT, SIZE);
  return !PT.nil();
}

// A refusal (no block at that segment) is ignored.
void DISALLOCATEMEM(const pc::FarPtr& PT) {
  pc::Registers r{};
  r.set_AH(0x49);
  r.ES = PT.seg;
  pc::int21(r);
}

}  // namespace DEMO_NS
