/*
 * Powers the emulated PC on over a headless host, then lets one retrace callback steer the run: it
 * counts frames, feeds scripted or show keys, and forces Esc to make the program end. Control
 * comes back when the program returns.
 */
#include "platform/hosts/host/headless_run.h"

#include "platform/dos/console.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/vga.h"
#include "platform/machine.h"
#include "platform/retrace.h"

namespace pc {

namespace fs = std::filesystem;

void power_on(HeadlessHost& host, uint64_t start_dots) {
  set_host(&host);
  machine_reset(start_dots);
}

int run_headless(HeadlessHost& host, const HeadlessRun& run) {
  power_on(host, run.power_on_dots);
  vga_set_refresh(run.refresh);
  if (run.on_power_on) run.on_power_on();
  long frame = 0;
  std::optional<AttractShow> show = run.show;
  on_retrace([&run, &frame, &show] {
    ++frame;
    if (run.on_frame) run.on_frame(frame);
    // The last frame leaves before the key lookup, so with frames = 1 no scripted key is given.
    if (frame >= run.frames) {
      console::force_escape();
      return;
    }
    if (auto it = run.keys.find(frame); it != run.keys.end()) {
      // Handing over before the pushes makes give_keys below a no-op, so the show's keys never mix
      // with a person's.
      if (show) show->hand_over();
      for (const BiosKey& k : it->second) keyboard_push(k.ch, k.scan);
    }
    if (show) show->give_keys(static_cast<uint64_t>(frame));
  });
  const fs::path old = fs::current_path();
  if (!run.data.empty()) fs::current_path(run.data);
  const int code = run.program();
  fs::current_path(old);
  return code;
}

}  // namespace pc
