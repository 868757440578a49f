#include "platform/libs/modkit.h"

#include <xmp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/runtime.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/pic.h"
#include "platform/hardware/pit.h"
#include "platform/hardware/ports.h"
#include "platform/hardware/soundblaster.h"
#include "platform/libs/mod15.h"

namespace pc::modkit {

namespace {

constexpr uint8_t TIMER_MASK = 0xFC;        // only the timer and the keyboard
constexpr uint8_t CH0_SQUARE_WAVE = 0x36;   // channel 0, low then high byte, mode 3
constexpr uint8_t CH2_ONE_SHOT_LOW = 0x90;  // channel 2, low byte only, mode 0
constexpr uint8_t SPEAKER_BITS = 0x03;
constexpr size_t RENDER_BLOCK = 512;  // samples mixed ahead of the interrupt
constexpr int SPEAKER_LEVELS = 64;    // pulse widths the speaker can show

// Frees a player context with whatever it still holds: the running player, the module.
struct ContextFree {
  void operator()(xmp_context ctx) const {
    const int state = xmp_get_player(ctx, XMP_PLAYER_STATE);
    if (state >= XMP_STATE_PLAYING) xmp_end_player(ctx);
    if (state >= XMP_STATE_LOADED) xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
};
using Context = std::unique_ptr<std::remove_pointer_t<xmp_context>, ContextFree>;

struct Player {
  Context ctx;
  uint16_t port = 0;
  uint32_t divisor = 0;
  std::vector<uint8_t> mixed;
  size_t next = 0;
  IrqHandler old_vector = nullptr;
  uint8_t old_mask = 0;
};

uint32_t g_heap_limit = 0;
uint32_t g_heap_taken = 0;
std::optional<Player> g_player;
ExitProcFn g_saved_exit = nullptr;
bool g_exit_installed = false;

bool is_dsp_port(uint16_t port) { return (port & 0x0F0F) == 0x020C; }

void free_player() {
  g_player.reset();
  g_heap_taken = 0;
}

uint8_t next_sample() {
  Player& p = *g_player;
  if (p.next == p.mixed.size()) {
    p.mixed.assign(RENDER_BLOCK, 0x80);
    // An ended or broken song leaves the block silent.
    xmp_play_buffer(p.ctx.get(), p.mixed.data(), static_cast<int>(p.mixed.size()), 0);
    p.next = 0;
  }
  return p.mixed[p.next++];
}

// The speaker shows a sample as the width of a pulse within one timer period.
uint8_t speaker_count(uint8_t sample, uint32_t divisor) {
  const uint32_t level = (255u - sample) * SPEAKER_LEVELS / 256;
  return static_cast<uint8_t>(1 + level * (std::min(divisor, 256u) - 2) / (SPEAKER_LEVELS - 1));
}

// INT 08h while the music plays: one sample to the output device.
void timer_interrupt() {
  const uint8_t s = next_sample();
  const uint16_t port = g_player->port;
  if (is_dsp_port(port)) {
    outb(port, DSP_DIRECT_DAC);
    outb(port, s);
  } else if (port == PIT_CHANNEL2) {
    outb(PIT_CHANNEL2, speaker_count(s, g_player->divisor));
  } else {
    outb(port, s);
  }
}

void set_timer(uint32_t divisor) {
  outb(PIT_CONTROL, CH0_SQUARE_WAVE);
  outb(PIT_CHANNEL0, static_cast<uint8_t>(divisor));
  outb(PIT_CHANNEL0, static_cast<uint8_t>(divisor >> 8));
}

void take_machine() {
  Player& p = *g_player;
  p.old_mask = inb(PIC_MASK_PORT);
  p.old_vector = timer_vector();
  set_timer_vector(timer_interrupt);
  outb(PIC_MASK_PORT, TIMER_MASK);
  outb(PIT_CONTROL, CH2_ONE_SHOT_LOW);
  outb(SPEAKER_PORT, inb(SPEAKER_PORT) | SPEAKER_BITS);
  set_timer(p.divisor);
}

void give_back_machine() {
  const Player& p = *g_player;
  set_timer(0);
  set_timer_vector(p.old_vector);
  outb(PIC_MASK_PORT, p.old_mask);
  outb(SPEAKER_PORT, inb(SPEAKER_PORT) & ~SPEAKER_BITS);
  if (is_dsp_port(p.port)) outb(p.port, DSP_SPEAKER_OFF);  // fades the card out
}

// Run-time errors and signals end the program through the exit chain: stop the music too.
void exit_proc() {
  ExitProc = g_saved_exit;
  g_exit_installed = false;
  ENDIT();
}

bool read_module(std::string_view name, std::vector<uint8_t>& data, uint8_t& result) {
  File f;
  int32_t size = 0;
  result = 1;
  if (file_open(f, std::string(name), OpenMode::Read) != ioerr::OK) return false;
  if (file_size(f, size) != ioerr::OK) return file_close(f), false;
  if (uint64_t{uint32_t(size)} + HEAP_MARGIN > heap_largest_free()) {
    result = 2;
    return file_close(f), false;
  }
  data.resize(static_cast<size_t>(size));
  uint32_t got = 0;
  const int err = file_block_read(f, data.data(), uint32_t(size), got);
  file_close(f);
  return err == ioerr::OK && got == uint32_t(size);
}

// A sample whose data the file lacks plays as silence; its loop must go too, or the
// invert-loop effect writes through the missing data.
void drop_loops_without_data(xmp_context ctx) {
  xmp_module_info info{};
  xmp_get_module_info(ctx, &info);
  for (int i = 0; i < info.mod->smp; ++i)
    if (!info.mod->xxs[i].data) info.mod->xxs[i].flg &= ~(XMP_SAMPLE_LOOP | XMP_SAMPLE_LOOP_BIDIR);
}

bool load(xmp_context ctx, const std::vector<uint8_t>& data) {
  if (xmp_load_module_from_memory(ctx, data.data(), static_cast<long>(data.size())) == 0)
    return true;
  const auto wide = widen_15_instrument_module(data);
  return wide &&
         xmp_load_module_from_memory(ctx, wide->data(), static_cast<long>(wide->size())) == 0;
}

bool start_player(const std::vector<uint8_t>& data, uint16_t rate) {
  Context ctx(xmp_create_context());
  if (!load(ctx.get(), data)) return false;
  drop_loops_without_data(ctx.get());
  constexpr int FORMAT = XMP_FORMAT_8BIT | XMP_FORMAT_UNSIGNED | XMP_FORMAT_MONO;
  if (rate < XMP_MIN_SRATE || xmp_start_player(ctx.get(), rate, FORMAT) != 0) return false;
  xmp_set_player(ctx.get(), XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
  g_player.emplace();
  g_player->ctx = std::move(ctx);
  return true;
}

}  // namespace

uint8_t DOIT(std::string_view file, uint16_t port, uint16_t port2, uint16_t rate) {
  if (port == 0 && port2 == 0) return 3;
  ENDIT();
  std::vector<uint8_t> data;
  uint8_t result = 1;
  if (!read_module(file, data, result)) return result;
  if (!start_player(data, rate)) return 1;
  g_heap_taken = static_cast<uint32_t>(data.size());
  g_player->port = port;
  g_player->divisor = PIT_HZ / rate;
  take_machine();
  if (!g_exit_installed) {
    g_saved_exit = ExitProc;
    ExitProc = exit_proc;
    g_exit_installed = true;
  }
  return 0;
}

void ENDIT() {
  if (!g_player) return;
  give_back_machine();
  free_player();
}

void set_heap_limit(uint32_t bytes) { g_heap_limit = bytes; }

uint32_t heap_largest_free() { return std::min(g_heap_limit, HEAP_AVAILABLE) - g_heap_taken; }

bool playing() { return g_player.has_value(); }

void reset() {
  if (g_player) free_player();
  g_heap_limit = 0;
  g_saved_exit = nullptr;
  g_exit_installed = false;
}

}  // namespace pc::modkit
