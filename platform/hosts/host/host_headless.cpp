/*
 * Collects console text and sound in public fields and answers blocking key reads itself, so a run
 * needs no person.
 */
#include "platform/hosts/host/host_headless.h"

#include <cstdio>

#include "platform/hardware/keyboard.h"

namespace pc {

void HeadlessHost::console_clear() { console.clear(); }

void HeadlessHost::console_write(std::string_view cp437) {
  console.append(cp437);
  if (echo_stdout && !cp437.empty()) std::fwrite(cp437.data(), 1, cp437.size(), stdout);
}

bool HeadlessHost::console_poll_keys(bool wait) {
  // Returns at once even with wait set when enter_when_idle is off: the result then tells only
  // whether a key is buffered.
  if (!wait || !enter_when_idle) return !keyboard_empty();
  // Enter goes only into an empty buffer, so keys already waiting are read first.
  if (keyboard_empty()) keyboard_push(13, 0x1C);
  return true;
}

// Long runs (capture, soak) drop the samples: nobody reads them there.
void HeadlessHost::audio_submit(const int16_t* s, unsigned n) {
  audio_samples += n;
  if (keep_audio) audio_out.insert(audio_out.end(), s, s + n);
}

}  // namespace pc
