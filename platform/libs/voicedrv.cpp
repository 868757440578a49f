/*
 * Answers a program's calls to a voice driver image by acting on one shared driver state. A call
 * is logged, START checks the image's port and interrupt line, and the other functions then work
 * only for the image segment START accepted. OUTPUT hands the voice blocks to the player, and the
 * clock listener play_to feeds their levels to the DAC as emulated time passes. The program can
 * watch a status word in its own memory, which is busy during output and 0 afterwards.
 */
#include "platform/libs/voicedrv.h"

#include <cstring>

#include "platform/dos/dos_memory.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/libs/voicedrv_voc.h"

namespace pc::voicedrv {

namespace {

constexpr uint16_t STATUS_BUSY = 0xFFFF;
constexpr uint8_t DAC_SILENCE = 0x80;
constexpr char DESCRIPTION[] = "-VOICE compatible driver settings";

struct Driver {
  bool installed = false;
  uint16_t image_seg = 0;
  FarPtr status;
  VocPlayer player;
  int listener = 0;
  uint8_t card_irq = CARD_IRQ;
  std::vector<CallRecord> log;
};
Driver g;

void write_status(uint16_t v) {
  if (g.status.nil()) return;
  if (uint8_t* p = resolve(g.status, 2)) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
}

void play_to(uint64_t now) {
  if (!g.player.playing()) return;
  const bool more = g.player.run_to(now, sound::sb_dac);
  if (!more) write_status(0);
}

uint16_t start(FarPtr image) {
  const uint8_t* settings = dos_block_span(image, IRQ_OFFSET + 1);
  if (!settings) return START_NO_CARD;
  // Low byte first: the bytes 0x20, 0x02 give 0x220, which is CARD_PORT.
  const uint16_t port = static_cast<uint16_t>(settings[PORT_OFFSET] | settings[PORT_OFFSET + 1]
                                                                          << 8);
  if (!sound::sb_present() || port != CARD_PORT) return START_NO_CARD;
  if (settings[IRQ_OFFSET] != g.card_irq) return START_WRONG_IRQ;
  g.installed = true;
  g.image_seg = image.seg;
  // A listener of 0 means none yet, so a repeated START does not register play_to twice.
  if (!g.listener) g.listener = clock_listen(play_to);
  return START_OK;
}

// The data blocks reach to the end of the DOS block that holds them, and no further.
void output(FarPtr data) {
  const uint32_t a = linear(data.seg, data.off);
  const uint32_t end = dos_block_end(a);
  // An end of 0 gives an empty span, which the player ends at once.
  const std::span<const uint8_t> blocks(memory() + a, end ? end - a : 0);
  g.player.start(blocks, clock_now());
  // Busy goes in before play_to, so data that ends at once leaves the word at 0, not stuck at
  // busy.
  write_status(STATUS_BUSY);
  play_to(clock_now());
}

void uninstall() {
  g.player.stop();
  write_status(0);
  // Speaker off first: the sound fades out from where it was instead of jumping to silence.
  sound::sb_speaker(clock_now(), false);
  sound::sb_dac(clock_now(), DAC_SILENCE);
  clock_unlisten(g.listener);
  g.listener = 0;
  g.installed = false;
}

uint8_t image_irq(FarPtr image) {
  const uint8_t* p = dos_block_span({image.seg, IRQ_OFFSET}, 1);
  return p ? *p : 0;
}

}  // namespace

std::vector<uint8_t> make_image(uint16_t port) {
  std::vector<uint8_t> image(IMAGE_SIZE, 0);
  image[0] = 'V';
  image[1] = 'D';
  image[2] = 1;  // format version
  image[SIGNATURE_OFFSET] = 'C';
  image[SIGNATURE_OFFSET + 1] = 'T';
  std::memcpy(&image[SIGNATURE_OFFSET + 2], DESCRIPTION, sizeof DESCRIPTION - 1);
  image[PORT_OFFSET] = static_cast<uint8_t>(port);
  image[PORT_OFFSET + 1] = static_cast<uint8_t>(port >> 8);
  image[IRQ_OFFSET] = CARD_IRQ;
  return image;
}

void call(FarPtr image, Registers& r) {
  if (g.log.size() < CALL_LOG_LIMIT) g.log.push_back({r.BX, image_irq(image)});
  if (r.BX == START) {
    r.AX = start(image);
    return;
  }
  if (!g.installed || image.seg != g.image_seg) return;
  switch (r.BX) {
    case SPEAKER: sound::sb_speaker(clock_now(), (r.AL() & 1) != 0); break;
    case STATUS_WORD:
      // The new address is stored first, so the program gets the present state there even in the
      // middle of an output.
      g.status = {r.ES, r.DI};
      write_status(g.player.playing() ? STATUS_BUSY : 0);
      break;
    case OUTPUT: output({r.ES, r.DI}); break;
    case UNINSTALL: uninstall(); break;
    default: break;
  }
}

const std::vector<CallRecord>& call_log() { return g.log; }
bool installed() { return g.installed; }
void set_card_irq(uint8_t irq) { g.card_irq = irq; }

void reset() {
  // The handle must be used before the assignment below wipes it.
  if (g.listener) clock_unlisten(g.listener);
  g = Driver{};
}

}  // namespace pc::voicedrv
