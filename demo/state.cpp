/*
 * Keeps the program's variables in one record, G, which state_reset() refills and maps as the
 * emulated data segment; until then data_segment() returns 0.
 */
#include "demo/state.h"

#include "effects/scrolltext.h"

namespace DEMO_NS {

ProgramData G;
static uint16_t g_data_seg = 0;

void state_reset() {
  G = ProgramData{};
  scrolltext_initial(G.SCROLLTEXT);
  g_data_seg = pc::map_host_segment(&G, sizeof G);
}

uint16_t data_segment() { return g_data_seg; }

uint16_t data_offset(const void* var) {
  return static_cast<uint16_t>(static_cast<const uint8_t*>(var) -
                               reinterpret_cast<const uint8_t*>(&G));
}

}  // namespace DEMO_NS
