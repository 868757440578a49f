#include "platform/machine.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_memory.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/modkit.h"
#include "platform/pic.h"
#include "platform/pit.h"
#include "platform/ports.h"
#include "platform/sound.h"
#include "platform/soundblaster.h"
#include "platform/vga.h"
#include "platform/voicedrv.h"

namespace pc {

namespace {
Host* g_host = nullptr;
}

Host& host() { return *g_host; }
void set_host(Host* h) { g_host = h; }

void machine_reset() {
  memory_reset();
  dos_memory_reset();
  ports_reset();
  clock_reset();
  vga_reset();
  keyboard_clear();
  console::reset();
  const bool audio = g_host && g_host->audio_available();
  sound::reset(audio ? g_host->audio_rate() : 0);
  sound::set_sb_present(audio);
  modkit::reset();
  pic_reset();
  pit_reset();
  soundblaster_reset();
  voicedrv::reset();
  ExitProc = nullptr;
}

}  // namespace pc
