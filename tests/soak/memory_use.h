// The process's memory as a long run sees it: live heap bytes and resident pages.
#pragma once
#include <cstdint>

namespace soak {

struct MemoryUse {
  uint64_t heap_bytes;      // allocated and not yet freed
  uint64_t resident_bytes;  // resident set, from /proc/self/statm
};

MemoryUse memory_use();

}  // namespace soak
