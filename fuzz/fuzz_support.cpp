/*
 * Gives the fuzz targets a headless machine, a private directory for input files and a property
 * check. A target powers on or reuses the machine, writes its input, then runs the code under test
 * inside that directory. The host and the directory outlive single inputs; the directory is
 * removed at exit.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/hardware/memory.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

std::unique_ptr<pc::HeadlessHost> g_host;

// Declared early because workdir registers it and it calls workdir in turn.
void remove_workdir();

const fs::path& workdir() {
  static const fs::path dir = [] {
    // mkdtemp overwrites the X characters in place, so the template must be a writable string.
    std::string templ = (fs::temp_directory_path() / "trilu-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    std::atexit(remove_workdir);
    return fs::path(templ);
  }();
  return dir;
}

void remove_workdir() {
  // With an error code, a failed removal does not throw during exit.
  std::error_code ignored;
  fs::remove_all(workdir(), ignored);
}

// Restores the previous directory in the destructor, so also when the body throws.
struct CurrentDir {
  fs::path old = fs::current_path();
  explicit CurrentDir(const fs::path& to) { fs::current_path(to); }
  ~CurrentDir() { fs::current_path(old); }
};

}  // namespace

pc::HeadlessHost& power_on(bool sound_card) {
  g_host = std::make_unique<pc::HeadlessHost>();
  g_host->audio = sound_card;
  pc::set_host(g_host.get());
  pc::machine_reset();
  return *g_host;
}

void warm_machine() {
  if (!g_host) power_on(false);
  g_host->console.clear();
  std::memset(pc::video(), 0, pc::VIDEO_SIZE);
}

void write_input(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(workdir() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

void in_workdir(const std::function<void()>& body) {
  CurrentDir here(workdir());
  body();
}

void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  // Aborting makes the fuzzer record the input as a crash.
  std::abort();
}

}  // namespace fuzzing
