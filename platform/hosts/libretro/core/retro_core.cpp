// triluxor_libretro: both programs as a libretro core. The frontend calls these functions
// from one thread; the program runs on a stack of its own, one refresh per retro_run.
#include <libretro.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "demo/entry_points.h"
#include "platform/hosts/files/data_folder.h"
#include "platform/hosts/libretro/core_options.h"
#include "platform/hosts/libretro/pad_input.h"
#include "platform/hosts/libretro/retro_keys.h"
#include "platform/hosts/libretro/session.h"
#include "platform/hosts/libretro/text_picture.h"

namespace {

using namespace pc::libretro;

constexpr unsigned MESSAGE_FRAMES = 600;  // about nine seconds

// The callbacks the frontend hands over through the retro_set_ functions. The log stays null when
// the frontend offers no log interface, so each use of it is guarded; the others are called
// unchecked and must be set before the first retro_run.
struct Frontend {
  retro_environment_t environment = nullptr;
  retro_video_refresh_t video = nullptr;
  retro_audio_sample_batch_t audio = nullptr;
  retro_input_poll_t poll = nullptr;
  retro_input_state_t input = nullptr;
  retro_log_printf_t log = nullptr;
} g_frontend;

// The state between calls. The session is null before a load and after an unload, which retro_run
// and retro_reset check; the settings outlive it so that a reset can build a new one.
struct Core {
  CoreOptions options;
  SessionSettings settings;
  std::unique_ptr<Session> session;
  PadInput pad;
  // Guards typed, which on_key fills and take_keys empties.
  std::mutex typed_mutex;
  std::vector<pc::BiosKey> typed;  // keys from the keyboard callback since the last frame
  // The width the frontend was last told; retro_run sends a new geometry only when a frame differs
  // from it.
  int width = TEXT_W;
  // Set once the end has been reported, so that the message of a run-time error is sent a single
  // time.
  bool end_handled = false;
  std::vector<int16_t> stereo;
} g_core;

// Releases are dropped and the key waits in typed: the program sees it at the next retro_run, not
// during this call.
void on_key(bool down, unsigned keycode, uint32_t character, uint16_t mods) {
  if (!down) return;
  if (const auto k = bios_key_for_retro(keycode, character, mods)) {
    const std::lock_guard lock(g_core.typed_mutex);
    g_core.typed.push_back(*k);
  }
}

// Collects the keys of one frame, typed ones first, then those of the pad. The poll has to come
// before the button states are read, or they would be those of an earlier frame.
std::vector<pc::BiosKey> take_keys() {
  g_frontend.poll();
  std::vector<pc::BiosKey> keys;
  {
    const std::lock_guard lock(g_core.typed_mutex);
    // The swap leaves typed empty, so a key is delivered once, and the lock is held only briefly.
    keys.swap(g_core.typed);
  }
  uint16_t buttons = 0;
  // The joypad ids run from 0 (B) to 15 (R3), so the mask just fits 16 bits; Start, id 3, sets
  // 0x0008.
  for (unsigned id = 0; id <= RETRO_DEVICE_ID_JOYPAD_R3; ++id)
    if (g_frontend.input(0, RETRO_DEVICE_JOYPAD, 0, id)) buttons |= uint16_t(1u << id);
  for (const pc::BiosKey& k : g_core.pad.keys_for(buttons)) keys.push_back(k);
  return keys;
}

// One session at a time: the emulated PC is one.
void start_session() {
  // The old session must be gone before the new one is built: the assignment alone would destroy
  // it only after the constructor had run.
  g_core.session.reset();
  g_core.session = std::make_unique<Session>(g_core.settings);
  g_core.end_handled = false;
}

// Only the current size changes. The maximum stays TEXT_W by TEXT_H, as retro_get_system_av_info
// gave it, because this environment call cannot raise it.
void send_geometry(int width, int height) {
  retro_game_geometry g{unsigned(width), unsigned(height), TEXT_W, TEXT_H, 4.0f / 3.0f};
  g_frontend.environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &g);
}

void send_sound(const FrameOut& f) {
  // The samples are mono and libretro takes interleaved stereo, so sample i fills elements 2i and
  // 2i + 1.
  g_core.stereo.resize(f.sample_count * 2);
  for (size_t i = 0; i < f.sample_count; ++i)
    g_core.stereo[2 * i] = g_core.stereo[2 * i + 1] = f.samples[i];
  // The frontend may take a batch in parts.
  for (size_t done = 0; done < f.sample_count;) {
    // The frontend counts pairs, the buffer single values: with 100 pairs taken, the next part
    // starts at element 200.
    const size_t taken = g_frontend.audio(g_core.stereo.data() + 2 * done, f.sample_count - done);
    // A frontend that takes nothing would keep this loop running forever; the rest of the frame's
    // sound is dropped instead.
    if (taken == 0) break;
    done += taken;
  }
}

// A run-time error stays on the text screen and in a message until a key or a button;
// after Esc the frontend is asked to close the core.
void handle_end(bool key_given) {
  Session& s = *g_core.session;
  if (!s.ended()) return;
  const std::string report = s.error_report();
  // The first frame after an error only reports it and returns, so a key given in that same frame
  // does not dismiss a report nobody has seen yet.
  if (!g_core.end_handled && !report.empty()) {
    retro_message m{report.c_str(), MESSAGE_FRAMES};
    g_frontend.environment(RETRO_ENVIRONMENT_SET_MESSAGE, &m);
    if (g_frontend.log) g_frontend.log(RETRO_LOG_ERROR, "%s\n", report.c_str());
    g_core.end_handled = true;
    return;
  }
  // An end without a report closes the core at once; one with a report gets here from the next
  // frame on and waits for a key.
  if (report.empty() || key_given) {
    if (g_frontend.log)
      g_frontend.log(RETRO_LOG_INFO, "The demo has ended with exit code %d: shutting down.\n",
                     s.exit_code());
    g_frontend.environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    g_core.end_handled = true;
  }
}

// Whichever file was opened, its folder is the data folder: /games/demo/a.mod gives /games/demo.
// Without content the installed folder is used.
std::string folder_of(const retro_game_info* game) {
  if (!game || !game->path) return pc::installed_data_folder().string();
  return std::filesystem::absolute(game->path).parent_path().string();
}

}  // namespace

extern "C" {

RETRO_API unsigned retro_api_version() { return RETRO_API_VERSION; }

// The frontend calls this before retro_init, and the support for starting without content and the
// option list have to be known that early.
RETRO_API void retro_set_environment(retro_environment_t cb) {
  g_frontend.environment = cb;
  bool no_game = true;
  cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
  cb(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(option_definitions()));
  retro_log_callback log{};
  if (cb(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log)) g_frontend.log = log.log;
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { g_frontend.video = cb; }
// Left empty because sound goes out in batches through send_sound.
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) {
  g_frontend.audio = cb;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { g_frontend.poll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { g_frontend.input = cb; }

RETRO_API void retro_init() {}
RETRO_API void retro_deinit() { g_core.session.reset(); }

RETRO_API void retro_get_system_info(retro_system_info* info) {
  *info = {};
  info->library_name = "TRILUXOR";
  info->library_version = TRILU_VERSION;
  info->valid_extensions = "3dd|fnt|mod|voc";
  // Makes the frontend pass a path, which folder_of needs, rather than only the file's contents.
  info->need_fullpath = true;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
  *info = {};
  info->geometry = {TEXT_W, TEXT_H, TEXT_W, TEXT_H, 4.0f / 3.0f};
  // Frontends ask for this after retro_load_game, so the rate is the one chosen in the options.
  info->timing = {g_core.settings.refresh.hz(), double(SAMPLE_RATE)};
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_reset() {
  // Builds the session again from the settings stored at load; without a session there is nothing
  // to restart.
  if (g_core.session) start_session();
}

RETRO_API void retro_run() {
  if (!g_core.session) return;
  const std::vector<pc::BiosKey> keys = take_keys();
  // The keys were already taken, so a new object count applies to left and right from the next
  // frame on.
  g_core.pad.set_objects(g_core.session->objects());
  const FrameOut f = g_core.session->run_frame(keys);
  // The new geometry goes out before the first picture that has it. Only the width is compared, so
  // a change of height alone would not be sent.
  if (f.width != g_core.width) send_geometry(f.width, f.height);
  g_core.width = f.width;
  // The last argument is the length of a row in bytes, four per pixel: a width of 320 gives 1280.
  g_frontend.video(f.pixels, unsigned(f.width), unsigned(f.height), size_t(f.width) * 4);
  send_sound(f);
  handle_end(!keys.empty());
}

RETRO_API bool retro_load_game(const retro_game_info* game) {
  retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
  // Without this call libretro assumes 16-bit pixels, while retro_run sends 32-bit ones, so a
  // refusal fails the load.
  if (!g_frontend.environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) return false;
  g_frontend.environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS,
                         const_cast<retro_input_descriptor*>(pad_descriptors()));
  retro_keyboard_callback keyboard{on_key};
  g_frontend.environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
  g_core.options = read_options(g_frontend.environment);
  const CoreOptions& o = g_core.options;
  // The sample loop's voice driver needs the card: the option is trilumod's.
  g_core.settings = {demo_builds::program_main_of(o.program), folder_of(game), o.refresh,
                     o.sound_card || o.program != "trilumod", o.title_key_at_once};
  // Matches the size that retro_get_system_av_info reports, so the first text frame needs no
  // geometry call.
  g_core.width = TEXT_W;
  start_session();
  return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RETRO_API void retro_unload_game() { g_core.session.reset(); }
RETRO_API unsigned retro_get_region() { return RETRO_REGION_NTSC; }

// No save states: the demo has nothing a player would want to keep.
RETRO_API size_t retro_serialize_size() { return 0; }
// Refusing agrees with the size of 0 above, which tells the frontend that there are no states.
RETRO_API bool retro_serialize(void*, size_t) { return false; }
RETRO_API bool retro_unserialize(const void*, size_t) { return false; }
RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }

}  // extern "C"
