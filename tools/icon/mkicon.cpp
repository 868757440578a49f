// mkicon: draws the programs' menu icon, a wireframe cube among stars on a dark rounded square,
// as PNGs in the usual sizes and as SVG, in the freedesktop icon theme layout:
// OUT_DIR/hicolor/NxN/apps/triluxor.png and OUT_DIR/hicolor/scalable/apps/triluxor.svg.
// Usage: mkicon OUT_DIR
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The picture in unit coordinates (0..1, y down).
constexpr double MARGIN = 1.0 / 32, CORNER = 0.2;
// A fraction of the icon's side: 12.8 pixels at size 256 and 0.8 at 16, so the minimum width in
// colour_at takes effect only below 15 pixels.
constexpr double LINE_WIDTH = 0.05;
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb SKY_TOP{0x1c, 0x16, 0x58}, SKY_BOTTOM{0x04, 0x04, 0x18};
constexpr Rgb FRONT_EDGE{0x60, 0xf0, 0xff}, BACK_EDGE{0x28, 0x78, 0xb8}, STAR{0xff, 0xff, 0xff};
struct Star {
  double x, y, r;
};
constexpr std::array<Star, 7> STARS{{{0.19, 0.21, 0.020},
                                     {0.81, 0.17, 0.016},
                                     {0.86, 0.63, 0.018},
                                     {0.14, 0.75, 0.014},
                                     {0.55, 0.10, 0.012},
                                     {0.31, 0.88, 0.014},
                                     {0.73, 0.87, 0.012}}};

struct Point {
  double x, y;
};
// Ends in picture coordinates, the depth already dropped; front is what remains of it and decides
// colour and drawing order.
struct Edge {
  Point a, b;
  bool front;
};

// A cube turned 35 degrees about the vertical and tipped 25 degrees towards the viewer, seen
// from the front; an edge is a front edge when its middle is nearer than the cube's centre.
std::vector<Edge> cube_edges() {
  // A corner lies sqrt(3) from the cube's centre, so at scale 0.22 it stays within 0.39 of the
  // picture's centre however the angles are changed.
  const double yaw = 35 * M_PI / 180, pitch = 25 * M_PI / 180, scale = 0.22;
  struct Vec {
    double x, y, z;
  };
  // Bits 0, 1 and 2 of a corner's number choose the signs of x, y and z: corner 5 is (1, -1, 1).
  // The yaw comes first, then the pitch; swapping them gives another view.
  auto turn = [&](int i) {
    const Vec v{i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0};
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const Vec a{v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
    return Vec{a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
  };
  std::vector<Edge> edges;
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Corners joined by an edge differ in one bit. Starting only from the end where it is clear
      // gives 12 edges, not each one twice.
      if (i & bit) continue;
      const Vec p = turn(i), q = turn(i | bit);
      // y is subtracted because the cube's y points up and the picture's down. Smaller z is nearer
      // the viewer, and the sum of both ends has the sign of the edge's middle.
      edges.push_back({{0.5 + scale * p.x, 0.52 - scale * p.y},
                       {0.5 + scale * q.x, 0.52 - scale * q.y},
                       p.z + q.z < 0});
    }
  }
  return edges;
}

// Projects p onto the line and clamps to the ends, so points beyond an end measure to that end and
// lines get round caps, as in the SVG. a and b must differ, since their squared distance is the
// divisor.
double segment_distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  const double t = std::clamp(along, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Measures how far p lies outside an inner square of half-side 0.26875 and allows CORNER. Along a
// side only one of dx and dy counts, giving a straight border; near a corner both do, giving the
// arc.
bool in_rounded_square(Point p) {
  const double inner = 0.5 - MARGIN - CORNER;
  const double dx = std::max(std::abs(p.x - 0.5) - inner, 0.0);
  const double dy = std::max(std::abs(p.y - 0.5) - inner, 0.0);
  return std::hypot(dx, dy) <= CORNER;
}

// The colour at one point, or false outside the icon. Lines are at least 3/4 pixel wide;
// below 32 pixels the stars are left out and the back edges are as bright as the front ones,
// which the eye would not tell apart there.
bool colour_at(Point p, const std::vector<Edge>& edges, double pixel, Rgb& c) {
  if (!in_rounded_square(p)) return false;
  // Runs from 0 at the square's top to 1 at its bottom; the test above keeps it in that range, so
  // mix cannot leave the two end colours.
  const double t = (p.y - MARGIN) / (1 - 2 * MARGIN);
  auto mix = [t](uint8_t top, uint8_t bottom) {
    return static_cast<uint8_t>(top + (bottom - top) * t);
  };
  c = {mix(SKY_TOP.r, SKY_BOTTOM.r), mix(SKY_TOP.g, SKY_BOTTOM.g), mix(SKY_TOP.b, SKY_BOTTOM.b)};
  // Size 32 itself is not small, as its pixel equals the limit; 24 is.
  const bool small = pixel > 1.0 / 32;
  for (const Star& s : STARS) {
    if (!small && std::hypot(p.x - s.x, p.y - s.y) <= s.r) c = STAR;
  }
  const double half_width = std::max(LINE_WIDTH, 0.75 * pixel) / 2;
  // Later colours replace earlier ones, so back edges go first and the front ones cover them where
  // they cross; both cover the stars.
  for (bool front : {false, true}) {
    for (const Edge& e : edges) {
      if (e.front != front || segment_distance(p, e.a, e.b) > half_width) continue;
      c = front || small ? FRONT_EDGE : BACK_EDGE;
    }
  }
  return true;
}

// RGBA rows of a size x size icon, each pixel the mean of 4 x 4 samples.
std::vector<uint8_t> render(int size, const std::vector<Edge>& edges) {
  constexpr int N = 4;
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0}, hits = 0;
      for (int sy = 0; sy < N; ++sy) {
        for (int sx = 0; sx < N; ++sx) {
          Rgb c;
          // Samples sit at the centres of a 4 x 4 grid within the pixel: at 1/8, 3/8, 5/8 and 7/8
          // of its width.
          const Point p{(x + (sx + 0.5) / N) / size, (y + (sy + 0.5) / N) / size};
          // A sample outside adds no colour, only lowers the alpha, so border pixels keep the
          // sky's colour instead of darkening.
          if (!colour_at(p, edges, 1.0 / size, c)) continue;
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++hits;
        }
      }
      uint8_t* out = &rgba[(size_t(y) * size + x) * 4];
      for (int i = 0; i < 3; ++i) {
        // hits / 2 rounds to nearest; a pixel wholly outside would divide by zero and is set to 0.
        out[i] = static_cast<uint8_t>(hits ? (sum[i] + hits / 2) / hits : 0);
      }
      // Coverage out of 16 samples, rounded: 8 hits give (2040 + 8) / 16 = 128.
      out[3] = static_cast<uint8_t>((hits * 255 + N * N / 2) / (N * N));
    }
  }
  return rgba;
}

bool write_png(const fs::path& path, int size, const std::vector<uint8_t>& rgba) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  // libpng reports an error by jumping back here, which skips the remaining writes and goes on to
  // the cleanup below.
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  else if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[size_t(y) * size * 4]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // fclose stands first so that the file is closed even after a failure, and an error in flushing
  // the last bytes counts too.
  return std::fclose(f) == 0 && ok;
}

std::string hex(Rgb c) {
  // Room for the #, six digits and the terminating zero.
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}

// A length on the SVG's 256-unit canvas.
std::string unit(double v) {
  char s[16];
  std::snprintf(s, sizeof s, "%.1f", v * 256);
  return s;
}

// One SVG start tag with its attributes; `end` closes it at once.
using Attributes = std::initializer_list<std::pair<const char*, std::string>>;
// Values go in unescaped, so they must not hold quotes, & or <. With end false the caller has to
// add the closing tag.
std::string tag(const char* name, Attributes attributes, bool end = true) {
  std::string s = std::string("<") + name;
  for (const auto& [key, value] : attributes) s += std::string(" ") + key + "=\"" + value + "\"";
  return s + (end ? "/>\n" : ">\n");
}

// The same picture as SVG.
std::string svg(const std::vector<Edge>& edges) {
  std::string s = tag("svg",
                      {{"xmlns", "http://www.w3.org/2000/svg"},
                       {"width", "256"},
                       {"height", "256"},
                       {"viewBox", "0 0 256 256"}},
                      false);
  // These coordinates are fractions of the filled rectangle, so the colours run from its top to
  // its bottom as t does in colour_at.
  s += tag("linearGradient", {{"id", "sky"}, {"x1", "0"}, {"y1", "0"}, {"x2", "0"}, {"y2", "1"}},
           false);
  s += tag("stop", {{"offset", "0"}, {"stop-color", hex(SKY_TOP)}});
  s += tag("stop", {{"offset", "1"}, {"stop-color", hex(SKY_BOTTOM)}});
  s += "</linearGradient>\n";
  const std::string side = unit(1 - 2 * MARGIN);
  s += tag("rect", {{"x", unit(MARGIN)},
                    {"y", unit(MARGIN)},
                    {"width", side},
                    {"height", side},
                    {"rx", unit(CORNER)},
                    {"fill", "url(#sky)"}});
  for (const Star& star : STARS) {
    s += tag(
        "circle",
        {{"cx", unit(star.x)}, {"cy", unit(star.y)}, {"r", unit(star.r)}, {"fill", hex(STAR)}});
  }
  // SVG paints in document order, so back edges come before front ones here too. The small-size
  // rules of colour_at are not applied: stars and dim back edges are always present.
  for (bool front : {false, true}) {
    s += tag("g",
             {{"stroke", hex(front ? FRONT_EDGE : BACK_EDGE)},
              {"stroke-width", unit(LINE_WIDTH)},
              {"stroke-linecap", "round"}},
             false);
    for (const Edge& e : edges) {
      if (e.front != front) continue;
      s += tag(
          "line",
          {{"x1", unit(e.a.x)}, {"y1", unit(e.a.y)}, {"x2", unit(e.b.x)}, {"y2", unit(e.b.y)}});
    }
    s += "</g>\n";
  }
  return s + "</svg>\n";
}

bool write_text(const fs::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  // Closing before the test brings out errors that appear only when the buffer is flushed.
  f.close();
  return !f.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkicon OUT_DIR\n");
    return 2;
  }
  const fs::path theme = fs::path(argv[1]) / "hicolor";
  // Unit coordinates let one set of edges serve each PNG size and the SVG.
  const std::vector<Edge> edges = cube_edges();
  auto fail = [](const fs::path& p) {
    std::fprintf(stderr, "mkicon: cannot write %s\n", p.c_str());
    return 1;
  };
  // Taking ec keeps create_directories from throwing; a missing directory then shows as a failure
  // to open the file in it.
  std::error_code ec;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string dims = std::to_string(size) + "x" + std::to_string(size);
    const fs::path dir = theme / dims / "apps";
    fs::create_directories(dir, ec);
    const fs::path file = dir / "triluxor.png";
    // The first failure ends the run with status 1; icons already written stay.
    if (!write_png(file, size, render(size, edges))) return fail(file);
  }
  const fs::path dir = theme / "scalable" / "apps";
  fs::create_directories(dir, ec);
  if (!write_text(dir / "triluxor.svg", svg(edges))) return fail(dir / "triluxor.svg");
  return 0;
}
