#include "platform/dos/console.h"

#include "platform/dos/bios.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/trace.h"
#include "platform/hosts/host/host.h"

namespace pc::console {

namespace {
int g_pending_scan = -1;  // second character of an extended key
uint8_t g_start_mode = MODE_TEXT80;
KeyReadHook g_on_key_read;

uint8_t taken(uint8_t ch) {
  if (g_on_key_read) g_on_key_read(ch);
  return ch;
}
}  // namespace

void clrscr() { host().console_clear(); }
void write(std::string_view cp437) { host().console_write(cp437); }
void writeln(std::string_view cp437) {
  write(cp437);
  write("\r\n");
}
void write_char(uint8_t c) {
  const char ch = static_cast<char>(c);
  write(std::string_view(&ch, 1));
}

bool keypressed() {
  if (g_pending_scan >= 0) return true;
  if (keyboard_empty()) host().console_poll_keys(false);
  const bool waiting = !keyboard_empty();
  if (tracing()) trace("int 16h AH=01h: %s", waiting ? "a key waits" : "no key");
  return waiting;
}

uint8_t readkey() {
  if (g_pending_scan >= 0) {
    const auto s = static_cast<uint8_t>(g_pending_scan);
    g_pending_scan = -1;
    return taken(s);
  }
  while (keyboard_empty())
    // Departure: a key that can never come (the input has ended) reads as Enter rather than
    // waiting for ever.
    if (!host().console_poll_keys(true)) return taken(13);
  const uint16_t k = keyboard_pop();
  if (tracing()) trace("int 16h AH=00h: AX=%04Xh", k);
  const auto ch = static_cast<uint8_t>(k & 0xFF);
  if (ch == 0) g_pending_scan = k >> 8;
  return taken(ch);
}

void delay(unsigned ms) { host().console_delay(ms); }

void record_start_mode() {
  host().console_save_mode();
  // A start in a graphics mode records the 80-column colour text mode instead.
  const uint8_t m = bios_video_mode();
  g_start_mode = (m <= 0x03 || m == 0x07) ? m : MODE_TEXT80;
}

void restore_start_mode() {
  Registers r{};
  r.set_AH(0x00);
  r.set_AL(g_start_mode);
  int10(r);
}

void reset() { g_pending_scan = -1; }

void on_key_read(KeyReadHook hook) { g_on_key_read = std::move(hook); }

void force_escape() {
  reset();
  keyboard_clear();
  keyboard_push(27, 0x01);
}

}  // namespace pc::console
