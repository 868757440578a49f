/*
 * Answers each call with a fixed value or does nothing, keeping no state.
 */
#include "platform/modkit.h"

namespace pc::modkit {

uint16_t IDENTIFYSB() { return 0; }
uint8_t DOIT(std::string_view, uint16_t, uint16_t, uint16_t) { return 1; }
void ENDIT() {}
void set_heap_limit(uint32_t) {}

}  // namespace pc::modkit
