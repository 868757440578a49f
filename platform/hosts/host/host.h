// What the emulated PC needs from the machine it runs on. One host is installed at a time:
// the SDL desktop host (window, keys, audio, terminal console), the web host (canvas,
// keyboard events, AudioWorklet, the text page), the libretro core's host (a frontend's
// video, audio and input) or the headless host (tests, capture, soak, benchmarks). The demo
// never sees this interface; the program mains, the web page's and the core's entries, the
// capture tool, the soak and the tests install a host and power the machine on.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc {

class Host {
 public:
  virtual ~Host() = default;

  // Console: text screen output (code page 437 bytes) and the keys typed at it.
  virtual void console_clear() = 0;                        // console::clrscr
  virtual void console_write(std::string_view cp437) = 0;  // console::write
  // Moves waiting terminal keys into the BIOS buffer; with wait, blocks until one arrives.
  // Returns false when no key can ever come (end of input).
  virtual bool console_poll_keys(bool wait) = 0;  // console::keypressed/readkey
  virtual void console_delay(unsigned ms) = 0;    // console::delay
  virtual void console_save_mode() = 0;           // program start
  virtual void console_restore_mode() = 0;        // program end, every way out

  // Display: can one be opened (the VGA test), open it for mode 13h, close it for text.
  virtual bool display_available() = 0;  // int 10h AX=1A00h
  virtual void display_open() = 0;       // int 10h mode 13h
  virtual void display_close() = 0;      // int 10h text mode
  // Start of a vertical retrace at emulated time t, the sound already rendered up to it: a
  // real-time host waits for the wall clock, shows the refresh and moves window key events
  // into the BIOS buffer.
  virtual void retrace(uint64_t t_dots) = 0;  // the machine, each refresh

  // Sound output: 16-bit mono samples at audio_rate(); only valid when audio_available().
  // A host that can play sound gets the Sound Blaster plugged in at power-on; one that
  // cannot leaves the PC without a card.
  virtual bool audio_available() = 0;  // power-on
  virtual unsigned audio_rate() = 0;
  virtual void audio_submit(const int16_t* samples, unsigned n) = 0;  // each refresh
  // How many samples per audio_rate() samples' worth of emulated time the output wants from
  // now on: a real device's clock differs a little from the emulated PC's, and the output
  // keeps its queue filled by asking for slightly more or fewer (within 0.5 %).
  virtual double audio_speed() { return 1.0; }  // each refresh
  // The run's last samples have been submitted: what is queued may play out.
  virtual void audio_end() {}  // program end
};

Host& host();
void set_host(Host* h);  // program main, tests, capture tool
bool host_installed();   // power-on: without a host the PC has no sound card

}  // namespace pc
