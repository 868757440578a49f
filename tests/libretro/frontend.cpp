// A libretro frontend for tests: loads a core with dlopen and calls it as a frontend does,
// with scripted keyboard keys and RetroPad buttons, and writes what it shows and plays.
//   libretro_frontend CORE [--content FILE] [--option KEY=VALUE]... [--runs N]
//                     [--key RUN:NAME]... [--reset-at RUN] [--frames-out FILE]
//                     [--sound-out FILE]
// NAME is a character ! to ~, space, enter, esc, del, f1 ... f10, ctrl-x/y/z, or pad-BUTTON
// (a, b, x, y, l, r, l2, r2, l3, r3, start, select, up, down, left, right): a key is typed,
// a button held, in that run's input poll. Standard output gets one line per run ("run R
// WxH SAMPLES") and the core's requests ("geometry", "message TEXT", "shutdown"); the run
// after a shutdown request is not made. --reset-at calls retro_reset before that run.
// Frames go out as 0x00RRGGBB words, the sound as 16-bit stereo.
#include <dlfcn.h>
#include <libretro.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Core {
  void* handle = nullptr;
  template <typename F>
  F get(const char* name) {
    void* f = dlsym(handle, name);
    if (!f) {
      std::fprintf(stderr, "libretro_frontend: the core has no %s\n", name);
      std::exit(2);
    }
    return reinterpret_cast<F>(f);
  }
};

struct Typed {
  unsigned keycode;
  uint32_t character;
  uint16_t mods;
};

std::map<std::string, std::string> g_options;     // --option, then the core's defaults
std::map<long, std::vector<Typed>> g_typed;       // run -> keys
std::map<long, std::vector<unsigned>> g_buttons;  // run -> pad buttons held
retro_keyboard_event_t g_keyboard = nullptr;
long g_run = 0;
bool g_shutdown = false;
std::FILE* g_frames = nullptr;
std::FILE* g_sound = nullptr;
unsigned g_width = 0, g_height = 0;  // this run's frame
size_t g_samples = 0;                // this run's sound, in stereo frames

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "libretro_frontend: %s\n", why.c_str());
  std::exit(64);
}

void log_line(retro_log_level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// The first value of "Label; a|b|c" is the default.
void keep_defaults(const retro_variable* v) {
  for (; v->key; ++v) {
    const std::string def = v->value;
    const size_t start = def.find("; ") + 2, end = def.find('|', start);
    g_options.emplace(v->key, def.substr(start, end - start));
  }
}

bool environment(unsigned cmd, void* data) {
  switch (cmd) {
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME: return true;
    case RETRO_ENVIRONMENT_SET_VARIABLES:
      keep_defaults(static_cast<retro_variable*>(data));
      return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
      auto* v = static_cast<retro_variable*>(data);
      const auto it = g_options.find(v->key);
      v->value = it == g_options.end() ? nullptr : it->second.c_str();
      return v->value != nullptr;
    }
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
      static_cast<retro_log_callback*>(data)->log = log_line;
      return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
      return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS: {
      int n = 0;
      for (auto* d = static_cast<retro_input_descriptor*>(data); d->description; ++d) ++n;
      std::printf("descriptors %d\n", n);
      return true;
    }
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
      g_keyboard = static_cast<retro_keyboard_callback*>(data)->callback;
      return true;
    case RETRO_ENVIRONMENT_SET_GEOMETRY: {
      const auto* g = static_cast<retro_game_geometry*>(data);
      std::printf("geometry %ux%u\n", g->base_width, g->base_height);
      return true;
    }
    case RETRO_ENVIRONMENT_SET_MESSAGE:
      std::printf("message %s\n", static_cast<retro_message*>(data)->msg);
      return true;
    case RETRO_ENVIRONMENT_SHUTDOWN:
      std::printf("shutdown\n");
      g_shutdown = true;
      return true;
    default: return false;
  }
}

// Keys arrive during the input poll, as the frontend's keyboard events do.
void input_poll() {
  if (!g_keyboard) return;
  for (const Typed& t : g_typed[g_run]) {
    g_keyboard(true, t.keycode, t.character, t.mods);
    g_keyboard(false, t.keycode, 0, t.mods);
  }
}

int16_t input_state(unsigned port, unsigned device, unsigned, unsigned id) {
  if (port != 0 || device != RETRO_DEVICE_JOYPAD) return 0;
  for (const unsigned b : g_buttons[g_run])
    if (b == id) return 1;
  return 0;
}

void video(const void* data, unsigned w, unsigned h, size_t pitch) {
  g_width = w;
  g_height = h;
  if (g_frames)
    for (unsigned y = 0; y < h; ++y)
      std::fwrite(static_cast<const uint8_t*>(data) + y * pitch, 4, w, g_frames);
}

size_t audio_batch(const int16_t* data, size_t frames) {
  g_samples += frames;
  if (g_sound) std::fwrite(data, 4, frames, g_sound);
  return frames;
}

const std::map<std::string, unsigned> BUTTONS = {
    {"a", RETRO_DEVICE_ID_JOYPAD_A},         {"b", RETRO_DEVICE_ID_JOYPAD_B},
    {"x", RETRO_DEVICE_ID_JOYPAD_X},         {"y", RETRO_DEVICE_ID_JOYPAD_Y},
    {"l", RETRO_DEVICE_ID_JOYPAD_L},         {"r", RETRO_DEVICE_ID_JOYPAD_R},
    {"l2", RETRO_DEVICE_ID_JOYPAD_L2},       {"r2", RETRO_DEVICE_ID_JOYPAD_R2},
    {"l3", RETRO_DEVICE_ID_JOYPAD_L3},       {"r3", RETRO_DEVICE_ID_JOYPAD_R3},
    {"start", RETRO_DEVICE_ID_JOYPAD_START}, {"select", RETRO_DEVICE_ID_JOYPAD_SELECT},
    {"up", RETRO_DEVICE_ID_JOYPAD_UP},       {"down", RETRO_DEVICE_ID_JOYPAD_DOWN},
    {"left", RETRO_DEVICE_ID_JOYPAD_LEFT},   {"right", RETRO_DEVICE_ID_JOYPAD_RIGHT},
};

// A key as a frontend reports it: the plain key's code, the character typed, the modifiers.
Typed typed_named(const std::string& name) {
  if (name == "space") return {RETROK_SPACE, ' ', 0};
  if (name == "enter") return {RETROK_RETURN, '\r', 0};
  if (name == "esc") return {RETROK_ESCAPE, 27, 0};
  if (name == "del") return {RETROK_DELETE, 0, 0};
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && std::atoi(name.c_str() + 1) >= 1 &&
      std::atoi(name.c_str() + 1) <= 10)
    return {unsigned(RETROK_F1 + std::atoi(name.c_str() + 1) - 1), 0, 0};
  if (name.size() == 6 && name.starts_with("ctrl-"))
    return {unsigned(name[5]), uint32_t(name[5] - 'a' + 1), RETROKMOD_CTRL};
  if (name.size() != 1 || name[0] < '!' || name[0] > '~') usage("bad key " + name);
  const char c = name[0];
  if (c >= 'A' && c <= 'Z') return {unsigned(c - 'A' + 'a'), uint32_t(c), RETROKMOD_SHIFT};
  return {unsigned(c), uint32_t(c), 0};
}

void add_key(const std::string& item) {
  const size_t colon = item.find(':');
  if (colon == std::string::npos) usage("bad key item " + item);
  const long run = std::atol(item.substr(0, colon).c_str());
  const std::string name = item.substr(colon + 1);
  if (name.starts_with("pad-")) {
    const auto it = BUTTONS.find(name.substr(4));
    if (it == BUTTONS.end()) usage("bad button " + name);
    g_buttons[run].push_back(it->second);
  } else {
    g_typed[run].push_back(typed_named(name));
  }
}

std::FILE* open_out(const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) usage(std::string("cannot write ") + path);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) usage("no core");
  std::string content;
  long runs = 100, reset_at = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i], value = argv[i + 1];
    if (opt == "--content") content = value;
    else if (opt == "--runs") runs = std::atol(value.c_str());
    else if (opt == "--key") add_key(value);
    else if (opt == "--reset-at") reset_at = std::atol(value.c_str());
    else if (opt == "--frames-out") g_frames = open_out(value.c_str());
    else if (opt == "--sound-out") g_sound = open_out(value.c_str());
    else if (opt == "--option" && value.find('=') != std::string::npos)
      g_options[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
    else usage("bad option " + opt);
  }
  Core core{dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)};
  if (!core.handle) usage(std::string("cannot load the core: ") + dlerror());

  if (core.get<unsigned (*)()>("retro_api_version")() != RETRO_API_VERSION) usage("API version");
  core.get<void (*)(retro_environment_t)>("retro_set_environment")(environment);
  core.get<void (*)(retro_video_refresh_t)>("retro_set_video_refresh")(video);
  core.get<void (*)(retro_audio_sample_batch_t)>("retro_set_audio_sample_batch")(audio_batch);
  core.get<void (*)(retro_input_poll_t)>("retro_set_input_poll")(input_poll);
  core.get<void (*)(retro_input_state_t)>("retro_set_input_state")(input_state);
  core.get<void (*)()>("retro_init")();
  retro_system_info info{};
  core.get<void (*)(retro_system_info*)>("retro_get_system_info")(&info);
  std::printf("info %s %s %s\n", info.library_name, info.library_version, info.valid_extensions);

  retro_game_info game{content.c_str(), nullptr, 0, nullptr};
  if (!core.get<bool (*)(const retro_game_info*)>("retro_load_game")(content.empty() ? nullptr
                                                                                     : &game))
    usage("the core refused the content");
  retro_system_av_info av{};
  core.get<void (*)(retro_system_av_info*)>("retro_get_system_av_info")(&av);
  std::printf("av %ux%u max %ux%u aspect %.6f fps %.9f rate %.1f\n", av.geometry.base_width,
              av.geometry.base_height, av.geometry.max_width, av.geometry.max_height,
              av.geometry.aspect_ratio, av.timing.fps, av.timing.sample_rate);

  const auto run = core.get<void (*)()>("retro_run");
  const auto reset = core.get<void (*)()>("retro_reset");
  for (g_run = 1; g_run <= runs && !g_shutdown; ++g_run) {
    if (g_run == reset_at) reset();
    g_width = g_height = 0;
    g_samples = 0;
    run();
    std::printf("run %ld %ux%u %zu\n", g_run, g_width, g_height, g_samples);
  }
  core.get<void (*)()>("retro_unload_game")();
  core.get<void (*)()>("retro_deinit")();
  dlclose(core.handle);
  const bool written = (!g_frames || std::fclose(g_frames) == 0) &&
                       (!g_sound || std::fclose(g_sound) == 0);
  std::printf("end\n");
  return written ? 0 : 74;
}
