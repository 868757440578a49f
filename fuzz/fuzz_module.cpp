// The module player's load path on any module file: load, a second of playback on the PC
// speaker, stop. The machine is handed back as it was.
#include "fuzz/fuzz_support.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/pit.h"
#include "platform/hardware/ports.h"
#include "platform/libs/modkit.h"

using fuzzing::require;
namespace modkit = pc::modkit;

namespace {

constexpr uint16_t SPEAKER_DATA_PORT = 0x42;
constexpr uint16_t RATE = 8000;
constexpr uint32_t HEAP_LIMIT = 600000;
constexpr int FRAMES_PLAYED = 70;  // about one second

void play_a_while() {
  for (int f = 1; f <= FRAMES_PLAYED; ++f)
    pc::clock_advance_to(pc::clock_now() + pc::DOTS_PER_FRAME);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::power_on(false);
  modkit::set_heap_limit(HEAP_LIMIT);
  fuzzing::write_input("triluxor.mod", data, size);
  const pc::IrqHandler bios_vector = pc::timer_vector();
  uint8_t result = 0xFF;
  fuzzing::in_workdir([&] { result = modkit::DOIT("triluxor.mod", SPEAKER_DATA_PORT, 0, RATE); });
  require(result <= 2, "DOIT answers 0, 1 or 2");
  require((result == 0) == modkit::playing(), "only result 0 plays");
  if (result == 0) play_a_while();
  modkit::ENDIT();
  require(!modkit::playing(), "ENDIT stops the music");
  require(pc::timer_vector() == bios_vector, "the timer interrupt is given back");
  require(pc::pit_period(0) == 65536, "the timer runs at the BIOS rate again");
  require((pc::inb(pc::SPEAKER_PORT) & 3) == 0, "the speaker is off");
  modkit::ENDIT();
  return 0;
}
