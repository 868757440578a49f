#include "platform/hardware/pit.h"

#include <array>

#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/pic.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/sound.h"

namespace pc {

namespace {

constexpr uint64_t NEVER = UINT64_MAX;

struct Channel {
  uint8_t mode = 3;
  uint8_t access = 3;      // 1 low byte, 2 high byte, 3 low then high
  bool high_next = false;  // low-then-high: the next byte is the high one
  uint8_t low = 0;
  uint32_t period = 65536;
};

std::array<Channel, 3> g_ch;
uint64_t g_next_irq = 65536;  // PIT tick of channel 0's next interrupt
uint8_t g_port61 = 0;
bool g_out2 = false;           // channel 2 output
uint64_t g_out2_rise = NEVER;  // tick at which a mode 0 count runs out
bool g_in_irq = false;
uint64_t g_irq_tick = 0;
IrqHandler g_vector = bios_timer_tick;

uint64_t now_tick() { return g_in_irq ? g_irq_tick : dots_to_pit(clock_now()); }

void set_out2(uint64_t tick, bool level) {
  if (level == g_out2) return;
  g_out2 = level;
  sound::pc_speaker(pit_to_dots(tick), level);
}

// Channel 2's mode 0 count runs out: its output rises.
void settle_out2(uint64_t tick) {
  if (g_out2_rise > tick) return;
  set_out2(g_out2_rise, true);
  g_out2_rise = NEVER;
}

void load(int ch, uint32_t count) {
  const uint64_t tick = now_tick();
  g_ch[ch].period = count == 0 ? 65536 : count;
  if (ch == 0) g_next_irq = tick + g_ch[0].period;
  if (ch == 2 && g_ch[2].mode == 0) {
    settle_out2(tick);
    set_out2(tick, false);
    g_out2_rise = (g_port61 & 1) ? tick + g_ch[2].period : NEVER;
  }
}

void write_count(int ch, uint8_t v) {
  Channel& c = g_ch[ch];
  if (c.access == 1) return load(ch, v);
  if (c.access == 2) return load(ch, uint32_t{v} << 8);
  if (!c.high_next) {
    c.low = v;
    c.high_next = true;
    return;
  }
  c.high_next = false;
  load(ch, c.low | (uint32_t{v} << 8));
}

void write_control(uint8_t v) {
  const int ch = v >> 6;
  const uint8_t access = (v >> 4) & 3;
  if (ch == 3 || access == 0) return;  // read-back and latch commands: nothing to read
  Channel& c = g_ch[ch];
  c.access = access;
  c.mode = (v >> 1) & 7;
  c.high_next = false;
  if (ch == 2) {
    const uint64_t tick = now_tick();
    settle_out2(tick);
    g_out2_rise = NEVER;
    set_out2(tick, c.mode != 0);  // mode 0 starts low; the square-wave modes start high
  }
}

void write_port61(uint8_t v) {
  const uint64_t tick = now_tick();
  settle_out2(tick);
  if (!(v & 1)) g_out2_rise = NEVER;  // the gate stops channel 2 counting
  if ((v ^ g_port61) & 2) sound::pc_speaker_enable(pit_to_dots(tick), v & 2);
  g_port61 = v;
}

uint8_t read_port61() { return static_cast<uint8_t>((g_port61 & 0x0F) | (g_out2 ? 0x20 : 0)); }

// Runs the timer up to the new emulated time: every channel 0 period raises INT 08h.
void catch_up(uint64_t now_dots) {
  const uint64_t end = dots_to_pit(now_dots);
  while (g_next_irq <= end) {
    g_in_irq = true;
    g_irq_tick = g_next_irq;
    settle_out2(g_irq_tick);
    g_next_irq += g_ch[0].period;
    if (irq_enabled(0)) g_vector();
    g_in_irq = false;
  }
  settle_out2(end);
}

}  // namespace

IrqHandler timer_vector() { return g_vector; }
void set_timer_vector(IrqHandler h) { g_vector = h; }

void bios_timer_tick() {
  const uint32_t ticks = peekw(BIOS_DATA_SEG, BIOS_TICKS_OFF) |
                         (uint32_t{peekw(BIOS_DATA_SEG, BIOS_TICKS_OFF + 2)} << 16);
  pokew(BIOS_DATA_SEG, BIOS_TICKS_OFF, static_cast<uint16_t>(ticks + 1));
  pokew(BIOS_DATA_SEG, BIOS_TICKS_OFF + 2, static_cast<uint16_t>((ticks + 1) >> 16));
}

uint64_t device_time() { return g_in_irq ? pit_to_dots(g_irq_tick) : clock_now(); }

uint32_t pit_period(int channel) { return g_ch[channel].period; }
uint8_t pit_mode(int channel) { return g_ch[channel].mode; }

void pit_reset() {
  g_ch = {};
  g_next_irq = dots_to_pit(clock_now()) + 65536;
  g_port61 = 0;
  g_out2 = false;
  g_out2_rise = NEVER;
  g_in_irq = false;
  g_vector = bios_timer_tick;
  for (uint16_t p = PIT_CHANNEL0; p <= PIT_CHANNEL2; ++p) {
    const int ch = p - PIT_CHANNEL0;
    port_attach(p, "timer chip", nullptr, [ch](uint8_t v) { write_count(ch, v); });
  }
  port_attach(PIT_CONTROL, "timer chip", nullptr, write_control);
  port_attach(SPEAKER_PORT, "timer chip", read_port61, write_port61);
  clock_listen(catch_up);
}

}  // namespace pc
