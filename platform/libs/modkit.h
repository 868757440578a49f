// The module-player kit: finds a Sound Blaster, loads a module into the program's heap and
// plays it from the emulated timer interrupt until it is stopped.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc::modkit {

uint16_t IDENTIFYSB();  // DSP write port (base + 0Ch) of the card found, or 0
// Loads and starts the module: 0 playing, 1 cannot open/load, 2 not enough heap, 3 no port.
uint8_t DOIT(std::string_view file, uint16_t port, uint16_t port2, uint16_t rate);
void ENDIT();  // stops and releases; nothing the second time

// The program's heap as the kit sees it: the build lets it grow to at most this many bytes.
void set_heap_limit(uint32_t bytes);
// Memory the machine has free above the program image for the heap to grow into.
constexpr uint32_t HEAP_AVAILABLE = 524288;
constexpr uint32_t HEAP_MARGIN = 10240;  // what the kit keeps free beside the module
uint32_t heap_largest_free();

bool playing();
void reset();  // power-on: no module, nothing taken

}  // namespace pc::modkit
