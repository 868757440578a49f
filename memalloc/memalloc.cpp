#include "memalloc/memalloc.h"

namespace DEMO_NS {

void ALLOCATEMEM(pc::FarPtr& PT, int32_t) { PT = {}; }
bool ALLOCATEMEMFUNC(pc::FarPtr& PT, int32_t SIZE) {
  ALLOCATEMEM(PT, SIZE);
  return !PT.nil();
}
void DISALLOCATEMEM(const pc::FarPtr&) {}

}  // namespace DEMO_NS
