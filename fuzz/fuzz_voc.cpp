// The voice driver's block player on any sample file image: the file lies in a DOS block,
// the started driver outputs it from behind the 26-byte header and is restarted whenever
// it reports the end, as the sample loop does, for three seconds; then it is uninstalled.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos/bios.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/sound.h"
#include "platform/libs/voicedrv.h"

using fuzzing::require;
namespace drv = pc::voicedrv;

namespace {

constexpr uint16_t HEADER_LEN = 26;
constexpr int FRAMES_PLAYED = 210;  // three seconds
constexpr size_t LARGEST_BLOCK = 0xFFFF0;

uint16_t status_word;

// A DOS block holding the bytes, or segment 0 when DOS refuses it.
uint16_t block_with(const uint8_t* data, size_t size) {
  pc::Registers r{};
  r.set_AH(0x48);
  r.BX = static_cast<uint16_t>((size + 15) / 16);
  const uint16_t asked = r.BX;
  pc::int21(r);
  if (r.BX != asked) return 0;
  if (size) std::memcpy(pc::memory() + pc::linear(r.AX, 0), data, size);
  return r.AX;
}

// A driver call; AL = 1 switches the speaker on for function 4.
uint16_t call(uint16_t seg, uint16_t function, uint16_t es = 0, uint16_t di = 0) {
  pc::Registers r{};
  r.BX = function;
  r.set_AL(1);
  r.ES = es;
  r.DI = di;
  drv::call({seg, 0}, r);
  return r.AX;
}

uint16_t started_driver() {
  const std::vector<uint8_t> image = drv::make_image(drv::CARD_PORT);
  const uint16_t seg = block_with(image.data(), image.size());
  require(seg != 0 && call(seg, drv::START) == drv::START_OK, "the driver starts");
  const uint16_t status_seg = pc::map_host_segment(&status_word, sizeof status_word);
  call(seg, drv::STATUS_WORD, status_seg, 0);
  return seg;
}

void loop_sample(uint16_t driver, uint16_t sample) {
  for (int f = 1; f <= FRAMES_PLAYED; ++f) {
    if (status_word == 0) {
      call(driver, drv::SPEAKER);
      call(driver, drv::OUTPUT, sample, HEADER_LEN);
    }
    const uint64_t t = pc::clock_now() + pc::DOTS_PER_FRAME;
    pc::clock_advance_to(t);
    pc::sound::render_to(t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > LARGEST_BLOCK) return 0;
  fuzzing::power_on(false);  // no host output to render: the card alone is enough
  pc::sound::set_sb_present(true);
  status_word = 0;
  const uint16_t driver = started_driver();
  const uint16_t sample = block_with(data, size);
  require(sample != 0, "the sample's block is granted");
  loop_sample(driver, sample);
  call(driver, drv::UNINSTALL);
  require(!drv::installed() && status_word == 0, "uninstall ends the output");
  return 0;
}
