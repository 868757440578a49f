// A host without a screen or a terminal, for tests and the capture tool: the console is a
// string, the title page's key is given at once, time runs as fast as the program does.
#pragma once
#include <string>
#include <vector>

#include "platform/hosts/host/host.h"

namespace pc {

class HeadlessHost : public Host {
 public:
  std::string console;           // everything written to the text screen (cp437)
  bool echo_stdout = false;      // also write the console text to standard output
  bool display = true;           // a display can be opened
  bool audio = false;            // a sound output exists
  bool enter_when_idle = true;   // a read with no key waiting gets Enter
  std::vector<unsigned> delays;  // console waits asked for, in ms
  uint64_t retraces = 0;
  bool display_is_open = false;
  uint64_t audio_samples = 0;      // samples submitted
  bool keep_audio = false;         // tests that listen to the output set it
  std::vector<int16_t> audio_out;  // the submitted samples, when kept
  double speed = 1.0;              // the output's speed (benchmarks steer it)

  void console_clear() override;
  void console_write(std::string_view cp437) override;
  bool console_poll_keys(bool wait) override;
  void console_delay(unsigned ms) override { delays.push_back(ms); }
  void console_save_mode() override {}
  void console_restore_mode() override {}
  bool display_available() override { return display; }
  void display_open() override { display_is_open = true; }
  void display_close() override { display_is_open = false; }
  void retrace(uint64_t) override { ++retraces; }
  bool audio_available() override { return audio; }
  unsigned audio_rate() override { return 48000; }
  void audio_submit(const int16_t* s, unsigned n) override;
  double audio_speed() override { return speed; }
};

}  // namespace pc
