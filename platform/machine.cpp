#include "platform/machine.h"

#include "platform/dos/console.h"
#include "platform/dos/dos_memory.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/pic.h"
#include "platform/hardware/pit.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/soundblaster.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host.h"
#include "platform/libs/modkit.h"
#include "platform/libs/voicedrv.h"
#include "platform/retrace.h"

namespace pc {

namespace {

Host* g_host = nullptr;

double submit_to_host(const int16_t* samples, unsigned n) {
  g_host->audio_submit(samples, n);
  return g_host->audio_speed();
}

}  // namespace

Host& host() { return *g_host; }
void set_host(Host* h) { g_host = h; }

void machine_reset() {
  memory_reset();
  dos_memory_reset();
  ports_reset();
  clock_reset();
  vga_reset();
  retrace_reset();
  keyboard_clear();
  console::reset();
  const bool audio = g_host && g_host->audio_available();
  sound::reset(audio ? g_host->audio_rate() : 0, submit_to_host);
  sound::set_sb_present(audio);
  modkit::reset();
  pic_reset();
  pit_reset();
  soundblaster_reset();
  voicedrv::reset();
  ExitProc = nullptr;
}

void machine_end_run() {
  const uint64_t silent = sound::fade_out(clock_now());
  clock_advance_to(silent);
  sound::render_to(silent);
  host().audio_end();
}

}  // namespace pc
