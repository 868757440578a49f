/*
 * Turns the argument list into a CaptureOptions, or ends the process with a message.
 * parse_command_line walks the arguments once from left to right, and a malformed value exits as
 * soon as it is met. Rules that tie one option to another wait for check() after the loop, so
 * options may come in any order. The helpers that reject a value do not return, which lets their
 * callers use the result without a failure path.
 */
#include "tools/capture/capture_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hardware/clock.h"
#include "platform/hardware/sound.h"
#include "platform/hosts/files/key_file.h"
#include "platform/hosts/input/frame_number.h"
#include "platform/hosts/input/key_script.h"
#include "platform/hosts/realtime/refresh_option.h"
#include "tools/capture/wav_writer.h"

namespace {

constexpr const char* VERSION = "triluxor-capture 1.0\n";

constexpr const char* USAGE =
    "usage: triluxor-capture [--build trilumod|triluxor] [--data DIR] --frames N\n"
    "                        [--keys SCRIPT|@FILE] [--attract [FILE]] [--dump FILE]\n"
    "                        [--png DIR] [--gif FILE] [--every K]\n"
    "                        [--video FILE.mkv|.mp4|.webm] [--scale N] [--wav FILE]\n"
    "                        [--refresh HZ] [--no-sound-card]\n";

constexpr const char* HELP =
    "Runs trilumod or triluxor on a headless emulated PC, as fast as it can, for N frames\n"
    "(frame N reads Esc), with scripted keys, and records what it shows and plays.\n"
    "\n"
    "  --build NAME       trilumod (module music, the default) or triluxor (sample loop)\n"
    "  --data DIR         the data folder (default: the current folder if it holds the\n"
    "                     data, else its data/ folder if that does, else the installed\n"
    "                     data folder)\n"
    "  --frames N         run exactly N frames (1 to 1000000000)\n"
    "  --keys SCRIPT      items FRAME:KEY, e.g. \"10:space 50:f 120:3\"; @FILE reads them\n"
    "                     from a file (as the programs' --record-keys writes it)\n"
    "  --attract [FILE]   the attract mode: the show in FILE (default: attract.keys in the\n"
    "                     data folder), a key script repeated after its last frame, until\n"
    "                     the first key of --keys\n"
    "  --dump FILE        one 64,772-byte record per frame: video memory, DAC, registers\n"
    "  --png DIR          a 640x480 PNG every K-th frame into DIR (which must exist)\n"
    "  --gif FILE         an animated GIF of every K-th frame, 640x480, at the real speed\n"
    "  --every K          K for --png and --gif (default 1, at most N)\n"
    "  --video FILE       .mkv: lossless FFV1 and PCM; .mp4: H.264 and AAC; .webm: VP9\n"
    "                     and Opus, at N x 320 by N x 240 pixels\n"
    "  --scale N          that N for .mp4 and .webm: 5 (1600x1200, the default) or 10\n"
    "  --wav FILE         the sound, 16-bit mono at 48,000 Hz\n"
    "  --refresh HZ       run on a PC whose VGA refreshes at HZ (30 to 240, default 70.086):\n"
    "                     the demo at that frame rate, the music at its own speed\n"
    "  --no-sound-card    remove the Sound Blaster (trilumod plays on the PC speaker)\n"
    "  --help, --version  print this or the version and exit\n"
    "\n"
    "Exit codes: the program's own; 64 a bad command line; 66 the data folder or a key\n"
    "file cannot be read; 74 an output cannot be written.\n";

// Never returns, so callers may go on as if the tested condition held: refresh_rate dereferences
// its optional right after this call.
[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "triluxor-capture: %s\n%s", why.c_str(), USAGE);
  std::exit(EXIT_USAGE);
}

[[noreturn]] void print_and_exit(const char* text) {
  // Cleared so that an error left by some earlier call is not reported as the reason for this one.
  errno = 0;
  // Standard output may be buffered, so a full disk can show up only at the flush. Exit code 0
  // needs both calls to succeed.
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) std::exit(0);
  std::fprintf(stderr, "triluxor-capture: cannot write the standard output: %s\n",
               std::strerror(errno ? errno : EIO));
  // When the failed call left errno at zero, the message above falls back to EIO rather than
  // reporting success.
  std::exit(EXIT_IO_ERROR);
}

// Returns only when the file was read; otherwise the process ends with EXIT_NO_INPUT, not the
// usage code, because the command line itself was well formed.
std::string read_key_file(const std::string& path) {
  std::string text, error;
  if (!pc::read_key_file(path, text, error)) {
    std::fprintf(stderr, "triluxor-capture: cannot read the key script %s: %s\n", path.c_str(),
                 error.c_str());
    std::exit(EXIT_NO_INPUT);
  }
  return text;
}

// SCRIPT, or the script in FILE for @FILE.
pc::KeyScript key_script(const std::string& arg) {
  pc::KeyScript keys;
  std::string error;
  // The '@' is cut off before the file is opened, so "@show.keys" reads show.keys. Text from a
  // file and text from the command line then go through the same parser.
  if (!parse_key_script(arg.starts_with('@') ? read_key_file(arg.substr(1)) : arg, keys, error))
    usage(error);
  return keys;
}

pc::Refresh refresh_rate(const std::string& hz) {
  const std::optional<pc::Refresh> rate = pc::parse_refresh_hz(hz);
  if (!rate) usage("--refresh takes " + pc::refresh_hz_expected() + ", not " + hz);
  return *rate;
}

// Every scan-line pixel a whole block of N x 3N/5 pixels: N a multiple of 5, at most 10.
long video_scale(const std::string& v) {
  long n = 0;
  // The range test alone is not enough: 7 lies between 5 and 10, but 7 % 5 leaves 2, so it is
  // refused.
  if (!parse_number(v, VIDEO_SCALE_STEP, VIDEO_SCALE_MAX, n) || n % VIDEO_SCALE_STEP != 0)
    usage("--scale takes 5 or 10 (every pixel a whole block), not " + v);
  return n;
}

// The longest run a WAV file can hold at the run's rate (frames of num / den dots).
long wav_max_frames(const pc::Refresh& rate) {
  __extension__ using u128 = unsigned __int128;  // samples x dots x den exceed 64 bits
  // A frame lasts num / (den x DOT_CLOCK_HZ) seconds and the file MAX_SAMPLES / RECORD_RATE
  // seconds; this is the second divided by the first, multiplied out to stay in integers. The
  // division rounds down, so a frame that would fit only in part is not counted: ten seconds at
  // 70.086 Hz would give 700 frames, not 701.
  return static_cast<long>(u128{WavWriter::MAX_SAMPLES} * pc::DOT_CLOCK_HZ * rate.den /
                           (u128{pc::sound::RECORD_RATE} * rate.num));
}

// Runs on the finished options, after frames, video kind and scale have been copied into the
// outputs. scale_given is passed separately because r.scale holds the default when --scale was
// absent, and so cannot tell whether the user asked for it.
void check(const CaptureOptions& o, bool scale_given) {
  const RecordingOptions& r = o.outputs;
  // Catches a missing --frames, which leaves the initial 0; a value that was given has already
  // been held to 1 or more.
  if (o.frames < 1) usage("--frames N is required");
  if (o.build != "trilumod" && o.build != "triluxor") usage("--build takes trilumod or triluxor");
  // With K above N the option is refused, for example --every 10 with --frames 5. Without --gif or
  // --png the value of K is not compared.
  if ((!r.gif.empty() || !r.png_dir.empty()) && r.every > o.frames)
    usage("--gif and --png need --every K no greater than --frames N");
  if (!r.video.empty() && !video_kind_of(r.video))
    usage("--video takes a file ending in .mkv, .mp4 or .webm");
  if (scale_given && (r.video.empty() || r.video_kind == VideoKind::Lossless))
    usage("--scale is for .mp4 and .webm videos");
  // The limit depends on --refresh, since a slower refresh makes each frame longer and lets fewer
  // of them fit.
  if (!r.wav.empty() && o.frames > wav_max_frames(r.refresh))
    usage("--wav holds at most " + std::to_string(wav_max_frames(r.refresh)) + " frames");
}

}  // namespace

CaptureOptions parse_command_line(int argc, char** argv) {
  CaptureOptions o;
  RecordingOptions& r = o.outputs;
  bool scale_given = false;
  long scale = VIDEO_SCALE_DEFAULT;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like, even one that starts with '-'. It advances
    // the loop's own i, so the loop does not see the value as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage("missing value after " + a);
      return argv[++i];
    };
    // A value that may be left out: the next argument unless it is an option.
    auto optional_value = [&]() -> std::string {
      // An argument that starts with '-' is left for the loop to read as an option. The empty
      // result still sets o.attract, which keeps "--attract without a file" distinct from "no
      // --attract".
      return i + 1 < argc && argv[i + 1][0] != '-' ? argv[++i] : "";
    };
    // The bounds are inclusive, and the message names the option being read, so one helper serves
    // --frames and --every.
    auto number = [&](long min, long max) {
      const std::string v = value();
      long n = 0;
      if (!parse_number(v, min, max, n))
        usage(a + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) +
              ", not " + v);
      return n;
    };
    // Acts as soon as it is reached: a bad argument before it is reported instead, and whatever
    // follows it is not looked at.
    if (a == "--help") print_and_exit(HELP);
    else if (a == "--version") print_and_exit(VERSION);
    else if (a == "--build") o.build = value();
    else if (a == "--data") o.data = value();
    else if (a == "--frames") o.frames = number(1, MAX_FRAMES);
    else if (a == "--keys") {
      // Held in a variable because it is used twice: parsed as a script, then kept without its '@'
      // as the input file's name.
      const std::string script = value();
      o.keys = key_script(script);
      if (script.starts_with('@')) o.key_file = script.substr(1);
    } else if (a == "--attract") o.attract = optional_value();
    else if (a == "--dump") r.dump = value();
    else if (a == "--png") r.png_dir = value();
    else if (a == "--every") r.every = number(1, MAX_FRAMES);
    else if (a == "--gif") r.gif = value();
    else if (a == "--video") r.video = value();
    else if (a == "--scale") scale = video_scale(value()), scale_given = true;
    else if (a == "--wav") r.wav = value();
    else if (a == "--refresh") r.refresh = refresh_rate(value());
    else if (a == "--no-sound-card") o.no_sound_card = true;
    else usage("unknown argument " + a);
  }
  // Copied after the loop so that the recordings get the final count wherever --frames stood on
  // the line.
  r.frames = o.frames;
  r.scale = static_cast<int>(scale);
  // An unknown ending becomes Lossless only until check() below rejects it.
  if (!r.video.empty()) r.video_kind = video_kind_of(r.video).value_or(VideoKind::Lossless);
  check(o, scale_given);
  return o;
}
