// triluxor-capture: runs one of the programs on the headless host, without real-time
// pacing, for a given number of frames, feeding scripted keys and recording what it shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/dos/console.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/sound.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/audio_stream.h"
#include "platform/hosts/host_headless.h"
#include "platform/hosts/png_writer.h"
#include "platform/hosts/std_fds.h"
#include "platform/machine.h"
#include "platform/retrace.h"
#include "tools/capture/keyscript.h"
#include "tools/capture/recording.h"
#include "tools/capture/wav_writer.h"

namespace trilumod { int program_main(); }
namespace triluxor { int program_main(); }

namespace {

struct Options {
  std::string build = "trilumod";
  std::string data = "data";
  long frames = -1;
  std::string keys, dump, png_dir, gif, video, wav;
  bool no_sound_card = false;   // tests: the PC speaker plays instead
  long every = 1;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "triluxor-capture: %s\n"
               "usage: triluxor-capture [--build trilumod|triluxor] [--data DIR] --frames N\n"
               "                        [--keys SCRIPT] [--dump FILE] [--png DIR] [--gif FILE]\n"
               "                        [--every K] [--video FILE] [--wav FILE] [--no-sound-card]\n",
               why);
  std::exit(64);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    auto number = [&]() {
      const std::string v = value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 1) usage(("not a positive number: " + v).c_str());
      return n;
    };
    if (a == "--build") o.build = value();
    else if (a == "--data") o.data = value();
    else if (a == "--frames") o.frames = number();
    else if (a == "--keys") o.keys = value();
    else if (a == "--dump") o.dump = value();
    else if (a == "--png") o.png_dir = value();
    else if (a == "--every") o.every = number();
    else if (a == "--gif") o.gif = value();
    else if (a == "--video") o.video = value();
    else if (a == "--wav") o.wav = value();
    else if (a == "--no-sound-card") o.no_sound_card = true;
    else usage(("unknown argument " + a).c_str());
  }
  if (o.frames < 1) usage("--frames N is required");
  if (o.build != "trilumod" && o.build != "triluxor") usage("--build takes trilumod or triluxor");
  return o;
}

// One dump record: video memory, DAC, start address and line compare (64,772 bytes).
void write_record(std::FILE* f) {
  std::fwrite(pc::video(), 1, 64000, f);
  for (const auto& e : pc::vga().dac) std::fwrite(e.data(), 1, 3, f);
  const uint16_t words[2] = {pc::vga_start_address(), pc::vga_line_compare()};
  for (uint16_t w : words) {
    const uint8_t le[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
    std::fwrite(le, 1, 2, f);
  }
}

// The WAV covers exactly the run's frames: time is played on past the program's end so
// that the output filter has settled, then the sound is cut at the last frame's end and
// fades out before it.
bool finish_wav(const std::string& path, const std::vector<int16_t>& sound, long frames) {
  const uint64_t end = static_cast<uint64_t>(frames) * pc::DOTS_PER_FRAME;
  pc::clock_advance_to(std::max(end, pc::clock_now()) + pc::DOT_CLOCK_HZ / 10);
  pc::sound::render_to(pc::clock_now());
  std::vector<int16_t> wav = sound;
  wav.resize(end * pc::sound::RECORD_RATE / pc::DOT_CLOCK_HZ);
  const size_t fade = std::min(wav.size(), size_t{pc::sound::END_FADE_SAMPLES});
  pc::fade_samples(wav.data() + wav.size() - fade, fade, false);
  return write_wav(path, wav, pc::sound::RECORD_RATE);
}

std::string absolute(const std::string& p) {
  return p.empty() ? p : std::filesystem::absolute(p).string();
}

}  // namespace

int main(int argc, char** argv) {
  pc::open_closed_std_fds();
  Options o = parse(argc, argv);
  std::string error;
  KeyScript script;
  if (!parse_key_script(o.keys, script, error)) usage(error.c_str());
  o.dump = absolute(o.dump);
  o.png_dir = absolute(o.png_dir);
  o.wav = absolute(o.wav);
  RecordingOptions rec_options{absolute(o.gif), absolute(o.video), o.every, o.frames};
  if (!o.png_dir.empty()) std::filesystem::create_directories(o.png_dir);
  std::FILE* dump = nullptr;
  if (!o.dump.empty() && !(dump = std::fopen(o.dump.c_str(), "wb"))) usage("cannot write the dump file");
  if (chdir(o.data.c_str()) != 0) usage(("cannot enter data directory " + o.data).c_str());

  pc::HeadlessHost host;
  host.echo_stdout = true;
  host.audio = true;   // the machine has its sound card unless a test removes it
  pc::set_host(&host);
  pc::machine_reset();
  if (o.no_sound_card) pc::sound::set_sb_present(false);
  std::vector<int16_t> sound;
  if (!o.video.empty() || !o.wav.empty()) pc::sound::record_into(&sound);
  rec_options.sound = &sound;
  rec_options.record_start = pc::clock_now();
  Recording recording;
  if (!recording.open(rec_options, error)) usage(error.c_str());

  long frame = 0;
  pc::on_retrace([&] {
    ++frame;
    if (dump) write_record(dump);
    if (!o.png_dir.empty() && frame % o.every == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
      write_display_png(o.png_dir + name);
    }
    recording.frame(frame);
    if (frame >= o.frames) {
      pc::console::force_escape();
    } else {
      for (const auto& k : script[frame]) pc::keyboard_push(k.ch, k.scan);
    }
  });

  const int code = o.build == "trilumod" ? trilumod::program_main() : triluxor::program_main();
  std::fflush(stdout);
  if (dump) std::fclose(dump);
  if (!o.wav.empty() && !finish_wav(o.wav, sound, o.frames)) usage("cannot write the WAV file");
  if (!recording.finish(error)) {
    std::fprintf(stderr, "triluxor-capture: %s\n", error.c_str());
    return 74;
  }
  return code;
}
