#include "platform/hardware/soundblaster.h"

#include "platform/hardware/pit.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/sound.h"

namespace pc {

namespace {

struct Dsp {
  bool in_reset = false;
  bool data_ready = false;  // the byte at the read port is new
  uint8_t data = 0xFF;
  bool dac_byte_next = false;  // the byte after command 10h is a DAC level
  bool speaker = false;
};

Dsp g_dsp;

void set_speaker(bool on) {
  if (on != g_dsp.speaker) sound::sb_speaker(device_time(), on);
  g_dsp.speaker = on;
}

void write_reset(uint8_t v) {
  const bool raise = v & 1;
  if (g_dsp.in_reset && !raise) {
    set_speaker(false);
    g_dsp = {.data_ready = true, .data = DSP_READY};
  }
  g_dsp.in_reset = raise;
}

void write_command(uint8_t v) {
  if (g_dsp.dac_byte_next) {
    g_dsp.dac_byte_next = false;
    sound::sb_dac(device_time(), v);
    return;
  }
  switch (v) {
    case DSP_DIRECT_DAC: g_dsp.dac_byte_next = true; break;
    case DSP_SPEAKER_ON: set_speaker(true); break;
    case DSP_SPEAKER_OFF: set_speaker(false); break;
    default: break;  // commands this card does not need are ignored
  }
}

uint8_t read_data() {
  g_dsp.data_ready = false;
  return g_dsp.data;
}

uint8_t read_status() { return g_dsp.data_ready ? 0xFF : 0x7F; }

// A port that answers only while the card is plugged in.
void attach(uint16_t offset, uint8_t (*rd)(), void (*wr)(uint8_t)) {
  const auto port = static_cast<uint16_t>(SB_BASE + offset);
  port_attach(
      port, "Sound Blaster",
      [rd, port] { return sound::sb_present() && rd ? rd() : port_unanswered_read(port); },
      [wr, port](uint8_t v) {
        if (sound::sb_present() && wr) wr(v);
        else port_unanswered_write(port, v);
      });
}

}  // namespace

void soundblaster_reset() {
  g_dsp = {};
  attach(SB_RESET, nullptr, write_reset);
  attach(SB_READ, read_data, nullptr);
  attach(
      SB_WRITE, [] { return uint8_t{0x7F}; }, write_command);  // bit 7 clear: ready
  attach(SB_STATUS, read_status, nullptr);
}

}  // namespace pc
