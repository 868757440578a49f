#include "tests/soak/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif

#ifdef SOAK_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

namespace {

uint64_t heap_bytes() {
#ifdef SOAK_ASAN
  // Freed blocks wait in the sanitizer's quarantine; only live ones count.
  return __sanitizer_get_current_allocated_bytes();
#else
  // Large blocks (a growing vector) are mapped on their own and counted apart.
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

uint64_t resident_bytes() {
  unsigned long size = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu %lu", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return uint64_t{resident} * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryUse memory_use() { return {heap_bytes(), resident_bytes()}; }

}  // namespace soak
