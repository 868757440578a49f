// mkvoc: synthesises triluxor.voc, the sample-loop build's sound: two bars of a night-time
// synth groove in A minor (kick, snare, hats, octave bass, arpeggio, pad), 8-bit mono at the
// rate of time constant 165 (about 10,989 samples/s). Every note fades in from and out to
// silence, so the loop starts and ends at the midpoint level and restarts without a click.
// The arithmetic uses only basic floating-point operations, so the file is the same on
// every machine. Usage: mkvoc [OUT_FILE]  (default: data/triluxor.voc)
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint8_t TIME_CONSTANT = 165;
constexpr double RATE = 1000000.0 / (256 - TIME_CONSTANT);
constexpr int STEP = 1472;  // samples per sixteenth note: about 112 beats per minute
constexpr int STEPS = 32;   // two bars
constexpr int LENGTH = STEP * STEPS;
constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<double>;

double sine(double x) {                           // x in turns
  double t = (x - std::floor(x + 0.5)) * 2 * PI;  // -pi..pi
  const double t2 = t * t;
  double term = t, sum = t;
  for (int k = 1; k < 12; ++k) {
    term *= -t2 / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

double note_hz(int midi) {
  double semitone = 1.06;  // 2^(1/12) by Newton's method
  for (int i = 0; i < 20; ++i) {
    double p = 1;
    for (int k = 0; k < 11; ++k) p *= semitone;
    semitone -= (p * semitone - 2) / (12 * p);
  }
  double f = 440;
  for (int m = midi; m > 69; --m) f *= semitone;
  for (int m = midi; m < 69; ++m) f /= semitone;
  return f;
}

// Rises from 0 over `attack` samples and falls back to exactly 0 at the note's last sample.
double edges(int n, int len, int attack, int release) {
  const double a = n < attack ? double(n) / attack : 1;
  const double r = len - 1 - n < release ? double(len - 1 - n) / release : 1;
  return a * r;
}

// Band-limited waveforms from harmonics below ~4.5 kHz; `odd` leaves out the even ones.
double harmonics(double phase, double hz, int most, bool odd) {
  double sum = 0;
  for (int k = 1; k <= most && k * hz < 4500; k += odd ? 2 : 1) sum += sine(phase * k) / k;
  return sum;
}

struct Noise {
  uint32_t seed = 0x5EED;
  double next() {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1 << 23) - 1;
  }
};

void add_kick(Buffer& out, int start) {
  const int len = STEP * 4;
  double phase = 0, sweep = 1, amp = 1;
  for (int n = 0; n < len; ++n, sweep *= 0.9982, amp *= 0.99935) {
    phase += (42 + 95 * sweep) / RATE;
    out[start + n] += 0.9 * amp * edges(n, len, 8, 64) * sine(phase);
  }
}

void add_noise_hit(Buffer& out, int start, int len, double gain, double decay, Noise& noise) {
  double amp = 1, last = 0;
  for (int n = 0; n < len; ++n, amp *= decay) {
    const double white = noise.next();
    const double high = white - last;  // bright: the difference of neighbours
    last = white;
    out[start + n] += gain * amp * edges(n, len, 4, 48) * high;
  }
}

void add_tone(Buffer& out, int start, int len, int midi, double gain, int most, bool odd,
              int attack, double decay) {
  const double hz = note_hz(midi);
  double amp = 1;
  for (int n = 0; n < len; ++n, amp *= decay)
    out[start + n] += gain * amp * edges(n, len, attack, 96) *
                      harmonics(n * hz / RATE, hz, most, odd);
}

struct Chord {
  int from, to;              // steps
  std::array<int, 3> notes;  // root position, octave 3
};
constexpr std::array<Chord, 3> CHORDS = {{{0, 16, {57, 60, 64}},     // A minor
                                          {16, 24, {53, 57, 60}},    // F major
                                          {24, 32, {55, 59, 62}}}};  // G major

Buffer groove() {
  Buffer out(LENGTH, 0.0);
  Noise noise;
  for (int beat = 0; beat < STEPS / 4; ++beat) {
    add_kick(out, beat * 4 * STEP);
    if (beat % 2 == 1) add_noise_hit(out, beat * 4 * STEP, STEP * 3, 0.35, 0.9993, noise);
    add_noise_hit(out, (beat * 4 + 2) * STEP, STEP, 0.12, 0.998, noise);
  }
  for (const Chord& c : CHORDS) {
    for (int s = c.from; s < c.to; s += 2)  // octave bass on eighths
      add_tone(out, s * STEP, 2 * STEP, c.notes[0] - 24 + ((s / 2) % 2) * 12, 0.22, 12, false, 24,
               0.9997);
    for (int s = c.from; s < c.to; ++s) {  // arpeggio up through the chord and its octave
      static constexpr std::array<int, 4> UP = {0, 1, 2, 1};
      const int idx = UP[s % 4];
      add_tone(out, s * STEP, STEP, c.notes[idx] + 12 * ((s / 4) % 2 ? 1 : 0) + 12, 0.10, 7, true,
               16, 0.9994);
    }
    for (int note : c.notes)  // soft pad under it
      add_tone(out, c.from * STEP, (c.to - c.from) * STEP, note, 0.06, 3, false, 2000, 1.0);
  }
  return out;
}

std::vector<uint8_t> to_pcm8(const Buffer& mix) {
  std::vector<uint8_t> pcm(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    const double soft = mix[i] / (1 + std::fabs(mix[i]) * 0.6);  // gentle limiting
    pcm[i] = static_cast<uint8_t>(128 + std::floor(soft * 120 + 0.5));
  }
  return pcm;
}

// File header, one sound-data block (time constant, 8-bit PCM), terminator.
std::vector<uint8_t> voc_file(const std::vector<uint8_t>& pcm) {
  const std::string magic = "Creative Voice File\x1A";
  std::vector<uint8_t> f(magic.begin(), magic.end());
  const uint16_t version = 0x010A, check = static_cast<uint16_t>(~version + 0x1234);
  for (uint16_t w : {uint16_t{26}, version, check}) {
    f.push_back(static_cast<uint8_t>(w));
    f.push_back(static_cast<uint8_t>(w >> 8));
  }
  const uint32_t len = static_cast<uint32_t>(pcm.size() + 2);
  f.insert(f.end(), {1, static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8),
                     static_cast<uint8_t>(len >> 16), TIME_CONSTANT, 0});
  f.insert(f.end(), pcm.begin(), pcm.end());
  f.push_back(0);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "data/triluxor.voc";
  const auto file = voc_file(to_pcm8(groove()));
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!f) {
    std::fprintf(stderr, "mkvoc: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
