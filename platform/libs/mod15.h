// Old 15-instrument Soundtracker modules, rewritten in the 31-instrument layout so the
// player's module loader takes the ones its own Soundtracker check turns away.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace pc::modkit {

// The same module with 16 empty instruments and the "M.K." tag added, or nothing when the
// bytes do not look like a 15-instrument module with all its patterns.
std::optional<std::vector<uint8_t>> widen_15_instrument_module(const std::vector<uint8_t>& mod);

}  // namespace pc::modkit
