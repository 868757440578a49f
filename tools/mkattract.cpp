// mkattract: writes attract.keys, the attract mode's show, as a key script (FRAME:KEY, one
// item a line). The show starts as the demo does and shows each of the ten objects in turn
// with its rotations and zoom, the fireworks, the colour rolling and the starfield motion;
// its last key ends the loop with every switch, speed and the zoom back at their start
// values, so that each loop begins from the same settings.
// Usage: mkattract [OUT_FILE]  (default: data/attract.keys)
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Cues are given in seconds of 70 frames, near enough the VGA's 70.086 per second.
constexpr double FRAMES_PER_SECOND = 70;

struct Cue {
  double second;     // from the loop's start
  const char* keys;  // key names, one a frame from that second on
  // What the cue shows, and the settings it leaves (start: object 1 off, rolling on,
  // stars still, fireworks off, rotation steps x 2, y 5, z 2, zoom 8).
  const char* shows;
};

// clang-format off
constexpr Cue SHOW[] = {
    {4, "space", "object 1, the cube (the stars and the scroller alone before it)"},
    {6, "+", "enlarged: zoom 7"},
    {9, "S", "the stars fly out of the moving centre"},
    {12, "2", "the pyramid"},
    {13, "X X X X", "faster about x: 6"},
    {16, "ctrl-x", "x stopped: 0"},
    {20, "3", "the bird, which flaps its wings"},
    {21, "F", "fireworks on"},
    {24, "+", "enlarged: zoom 6, the largest"},
    {27, "F", "fireworks off"},
    {28, "4", "the spaceship"},
    {28.5, "-", "zoom 7"},
    {30, "y y y y y y y y y y", "y reversed: -5"},
    {34, "Y Y Y Y Y Y Y Y Y Y", "y forward again: 5"},
    {36, "5", "the icosahedron"},
    {37, "C", "colour rolling off"},
    {41, "C", "colour rolling on"},
    {44, "6", "the ring"},
    {45, "F", "fireworks on"},
    {46, "-", "zoom 8"},
    {48, "Z Z Z Z Z Z", "faster about z: 8"},
    {50, "F", "fireworks off"},
    {51, "ctrl-z", "z stopped: 0"},
    {52, "7", "the logo"},
    {53, "S", "the stars fly from the centre again"},
    {58, "Z Z", "z turning again: 2"},
    {60, "8", "the tetrahedron in a cube"},
    {61, "X X", "x turning again: 2"},
    {62, "-", "shrunk: zoom 9"},
    {64, "-", "zoom 10, the smallest"},
    {66, "+ +", "zoom 8"},
    {68, "9", "the house"},
    {69, "F", "fireworks on"},
    {72, "S", "the stars fly out of the moving centre"},
    {76, ":", "object 10, the star"},
    {77, "+", "zoom 7"},
    {80, "F", "fireworks off"},
    {81, "S", "the stars fly from the centre"},
    {82, "-", "zoom 8"},
    {84, "space 1", "the object off, object 1 chosen for the next loop"},
    {85, "F", "fireworks over the stars alone"},
    {90, "F", "fireworks off: the loop ends, the next begins"},
};
// clang-format on

std::string script() {
  std::string out;
  for (const Cue& cue : SHOW) {
    long frame = std::lround(cue.second * FRAMES_PER_SECOND);
    std::istringstream keys(cue.keys);
    std::string key;
    while (keys >> key) out += std::to_string(frame++) + ":" + key + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: mkattract [OUT_FILE]\n");
    return 2;
  }
  const std::string out = argc == 2 ? argv[1] : "data/attract.keys";
  const std::string text = script();
  std::FILE* f = std::fopen(out.c_str(), "wb");
  const bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (!f || std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "mkattract: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
