// The two programs' entry points. The demo's code is compiled once per build, each in a
// namespace of its own, so one binary (the capture tool, the soak) can hold both. Each runs
// the whole program on the installed host and returns its exit code.
#pragma once
#include <string_view>

namespace trilumod {
int program_main();
}
namespace triluxor {
int program_main();
}

namespace demo_builds {

using ProgramMain = int (*)();

// The program of the named build ("trilumod" or "triluxor"), or nullptr.
inline ProgramMain program_main_of(std::string_view build) {
  if (build == "trilumod") return trilumod::program_main;
  if (build == "triluxor") return triluxor::program_main;
  return nullptr;
}

}  // namespace demo_builds
