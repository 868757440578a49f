/*
 * Brings the emulated PC to its power-on state and winds its sound down after a run. machine_reset
 * resets the devices and the DOS state, then ties sound output to the host. It also overwrites the
 * data folder and the sound card's presence, so those two settings must be made after it.
 */
#include "platform/machine.h"

#include "platform/dos/console.h"
#include "platform/dos/dos.h"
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
#include "platform/hardware/trace.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host.h"
#include "platform/libs/modkit.h"
#include "platform/libs/voicedrv.h"
#include "platform/retrace.h"

namespace pc {

namespace {

// Returns the host's audio speed along with each batch, so the sound code gets a new reading every
// time it submits.
double submit_to_host(const int16_t* samples, unsigned n) {
  host().audio_submit(samples, n);
  return host().audio_speed();
}

}  // namespace

void machine_reset(uint64_t start_dots) {
  trace_reset();
  memory_reset();
  dos_memory_reset();
  ports_reset();
  clock_reset(start_dots);
  vga_reset();
  retrace_reset();
  keyboard_clear();
  console::reset();
  // Without a host, or with one that has no audio, the rate is 0 and the Sound Blaster is absent.
  const bool audio = host_installed() && host().audio_available();
  sound::reset(audio ? host().audio_rate() : 0, submit_to_host);
  sound::set_sb_present(audio);
  modkit::reset();
  pic_reset();
  pit_reset();
  soundblaster_reset();
  voicedrv::reset();
  ExitProc = nullptr;
  set_current_folder({});
}

void machine_remove_sound_card() { sound::set_sb_present(false); }

void machine_set_data_folder(const std::string& folder) { set_current_folder(folder); }

void machine_end_run() {
  // Clock and rendering both go to the moment the fade ends, before the host's audio is closed.
  const uint64_t silent = sound::fade_out(clock_now());
  clock_advance_to(silent);
  sound::render_to(silent);
  host().audio_end();
}

const std::string& machine_run_error_file() { return run_error_file(); }

}  // namespace pc
