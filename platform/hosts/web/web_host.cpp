#include "platform/hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/hardware/keyboard.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/host/host.h"
#include "platform/hosts/host/text_screen.h"
#include "platform/hosts/realtime/pacing.h"
#include "platform/hosts/web/web_audio.h"
#include "platform/machine.h"

// The page's side, in page/host.js. The EM_ASYNC_JS ones give the browser its turn.
EM_JS(void, trilu_show_text, (const char* utf8), { trilu.showText(UTF8ToString(utf8)); });
EM_JS(void, trilu_show_display, (int on), { trilu.showDisplay(Boolean(on)); });
EM_JS(int, trilu_take_key, (), { return trilu.takeKey(); });
EM_ASYNC_JS(void, trilu_wait_key, (), { await trilu.waitKey(); });
EM_ASYNC_JS(void, trilu_sleep_ms, (double ms), { await trilu.sleep(ms); });
EM_ASYNC_JS(void, trilu_present_and_wait, (const uint8_t* rgba, double due_ms), {
  const pixels = rgba ? new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 400 * 4) : null;
  await trilu.presentAndWait(pixels, due_ms);
});
EM_JS(void, trilu_refreshed, (double count), { trilu.refreshed(count); });
EM_ASYNC_JS(void, trilu_hold, (double count), { await trilu.hold(count); });
EM_JS(int, trilu_audio_rate, (), { return trilu.audioRate(); });
EM_JS(int, trilu_audio_fixed_speed, (), { return trilu.test && trilu.test.fixedSpeed ? 1 : 0; });
EM_JS(void, trilu_audio_keep, (const int16_t* s, unsigned n),
      { trilu.audioKeep(HEAP16.subarray(s >> 1, (s >> 1) + n)); });

namespace pc::web {

namespace {

constexpr size_t PIXELS = size_t{SCREEN_W} * SCAN_LINES;
constexpr size_t VIDEO_BYTES = 64000;
constexpr size_t RECORD_BYTES = VIDEO_BYTES + 768 + 4;  // the capture tool's dump record

int64_t now_ns() { return static_cast<int64_t>(emscripten_get_now() * 1e6); }

class WebHost final : public Host {
 public:
  explicit WebHost(std::optional<AttractShow> show) : show_(std::move(show)) {
    audio_open(audio_rate());
  }

  void console_clear() override {
    screen_.clear();
    trilu_show_text("");
  }
  void console_write(std::string_view cp437) override {
    screen_.write(cp437);
    trilu_show_text(screen_.utf8().c_str());
  }
  bool console_poll_keys(bool wait) override {
    if (wait && show_ && show_->showing()) return keyboard_push(13, 0x1C);  // the show's
    take_keys();
    while (wait && keyboard_empty()) {
      trilu_wait_key();
      take_keys();
    }
    return true;  // the page can always give another key
  }
  void console_delay(unsigned ms) override { trilu_sleep_ms(ms); }
  void console_save_mode() override {}
  void console_restore_mode() override {}

  bool display_available() override { return true; }
  void display_open() override { trilu_show_display(1); }
  void display_close() override { trilu_show_display(0); }
  void retrace(uint64_t t_dots) override;

  bool audio_available() override { return audio_rate() != 0; }
  unsigned audio_rate() override { return static_cast<unsigned>(trilu_audio_rate()); }
  void audio_submit(const int16_t* samples, unsigned n) override {
    audio_push(samples, n);
    trilu_audio_keep(samples, n);  // for tests
  }
  // A test may pin the speed, so that the samples equal the capture tool's.
  double audio_speed() override { return fixed_speed_ ? 1.0 : pc::web::audio_speed(); }
  void audio_end() override { audio_finish(); }

  const uint8_t* newest_record();

 private:
  const uint8_t* newest_rgba();
  void take_keys();

  const bool fixed_speed_ = trilu_audio_fixed_speed() != 0;
  std::optional<AttractShow> show_;
  TextScreen screen_;
  Pacer pacer_;
  double refreshes_ = 0;
  bool fresh_ = false;  // a refresh not yet presented
  VgaPicture newest_;
  std::vector<uint32_t> scanout_ = std::vector<uint32_t>(PIXELS);
  std::vector<uint32_t> rgba_ = std::vector<uint32_t>(PIXELS);
  std::array<uint8_t, RECORD_BYTES> record_{};
};

WebHost* g_host = nullptr;

// The page's keys are a person's: the first ends the show.
void WebHost::take_keys() {
  for (int k = trilu_take_key(); k >= 0; k = trilu_take_key()) {
    if (show_) show_->hand_over();
    keyboard_push(static_cast<uint8_t>(k & 0xFF), static_cast<uint8_t>(k >> 8));
  }
}

// The newest refresh in the capture tool's dump layout, for tests.
const uint8_t* WebHost::newest_record() {
  std::memcpy(record_.data(), newest_.video.data(), VIDEO_BYTES);
  size_t at = VIDEO_BYTES;
  for (const auto& e : newest_.adapter.dac)
    for (const uint8_t c : e) record_[at++] = c;
  for (const uint16_t w : {vga_start_address(newest_.adapter), vga_line_compare(newest_.adapter)}) {
    record_[at++] = static_cast<uint8_t>(w);
    record_[at++] = static_cast<uint8_t>(w >> 8);
  }
  return record_.data();
}

// The newest refresh as canvas bytes (R, G, B, A), or null when it was presented already.
const uint8_t* WebHost::newest_rgba() {
  if (!fresh_) return nullptr;
  fresh_ = false;
  vga_scanout(newest_.adapter, newest_.video.data(), scanout_.data());
  for (size_t i = 0; i < PIXELS; ++i) {
    const uint32_t p = scanout_[i];
    rgba_[i] = 0xFF000000u | (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
  }
  return reinterpret_cast<const uint8_t*>(rgba_.data());
}

// Waits for the refresh's instant on the desktop's schedule, handing the newest finished
// refresh to the page first: with a 60 Hz screen some refreshes are never shown (dropped,
// never delayed), with 70 Hz or more each one is. A refresh is only copied when it comes and
// scanned out when it is shown.
void WebHost::retrace(uint64_t t_dots) {
  const int64_t due = pacer_.due(t_dots, now_ns());
  if (due > now_ns()) trilu_present_and_wait(newest_rgba(), static_cast<double>(due) / 1e6);
  vga_save_picture(newest_);
  fresh_ = true;
  trilu_refreshed(++refreshes_);
  take_keys();
  if (show_) show_->give_keys(static_cast<uint64_t>(refreshes_));
  trilu_hold(refreshes_);
}

}  // namespace

int run_in_browser(const std::function<int()>& program, std::optional<AttractShow> show) {
  WebHost h(std::move(show));
  g_host = &h;
  set_host(&h);
  machine_reset();
  const int code = program();
  machine_end_run();  // the sound fades out and what is queued plays out
  set_host(nullptr);
  g_host = nullptr;
  return code;
}

}  // namespace pc::web

// Tests: the newest refresh as a record (64,772 bytes), or null before the program runs.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* trilu_newest_record() {
  return pc::web::g_host ? pc::web::g_host->newest_record() : nullptr;
}
