// mkobjects: builds triluxor.3dd, the demo's ten wireframe objects, as a DOS text file
// (CR LF line ends, "%" comments). Every point stays within distance 120 of its origin.
// Usage: mkobjects [OUT_FILE]  (default: data/triluxor.3dd)
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

struct P3 {
  int x, y, z;
};
struct Edge {
  int a, b;  // 1-based point numbers
};
struct Object {
  explicit Object(std::string n) : name(std::move(n)) {}
  std::string name;
  bool anim = false;
  std::vector<P3> pts;
  std::vector<Edge> edges;
  std::vector<std::pair<int, std::string>> notes;  // comment before point n
};

constexpr double PI = 3.14159265358979323846;

void add_edges(Object& o, std::initializer_list<Edge> es) { o.edges.insert(o.edges.end(), es); }

// The 12 edges of the box with corners (+-a, +-b, +-c), its 8 corners appended first.
void add_box(Object& o, int a, int b, int c) {
  int base = static_cast<int>(o.pts.size());
  for (int z : {-c, c}) {
    o.pts.push_back({-a, -b, z});
    o.pts.push_back({a, -b, z});
    o.pts.push_back({a, b, z});
    o.pts.push_back({-a, b, z});
  }
  for (int i = 1; i <= 4; ++i) {
    int n = i % 4 + 1;
    o.edges.push_back({base + i, base + n});
    o.edges.push_back({base + 4 + i, base + 4 + n});
    o.edges.push_back({base + i, base + 4 + i});
  }
}

// clang-format off
Object cube() {
  Object o{"cube"};
  add_box(o, 55, 55, 55);
  return o;
}

Object pyramid() {
  Object o{"pyramid on a square base"};
  o.pts = {{-55, 40, -55}, {55, 40, -55}, {55, 40, 55}, {-55, 40, 55}, {0, -75, 0}};
  add_edges(o, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 5}});
  return o;
}

// Wings span x, the body runs along z. Points 6, 7, 10, 11 are the inner wings, 8 and 9
// the tips: the flapping lifts and lowers the tips twice as far as the inner wings, so
// each wing swings as one straight plane about its root on the body. The tips are stored
// 16 lower, which the flapping takes off again, so their rest position is level.
Object bird() {
  Object o{"bird (its wings flap)"};
  o.anim = true;
  o.pts = {{0, 0, 80},     {0, -10, 55}, {0, 8, 50},     {0, 12, 0},    {0, 0, -45},
           {-45, 0, 25},   {-45, 0, -10}, {-95, 16, 5},  {95, 16, 5},   {45, 0, 25},
           {45, 0, -10},   {0, -6, 30},  {0, -4, -15},   {-22, 0, -75}, {22, 0, -75}};
  o.notes = {{1, "body: beak, head, throat, belly, tail root"},
             {6, "inner left wing, front and back"},
             {8, "wing tips, left and right"},
             {10, "inner right wing, front and back"},
             {12, "wing roots on the back"},
             {14, "tail feathers"}};
  add_edges(o, {{1, 2}, {1, 3}, {2, 3}, {2, 12}, {3, 4}, {12, 13}, {13, 5}, {4, 5},
                {12, 6}, {6, 8}, {8, 7}, {7, 13}, {6, 7},
                {12, 10}, {10, 9}, {9, 11}, {11, 13}, {10, 11},
                {5, 14}, {14, 15}, {15, 5}});
  return o;
}

Object spaceship() {
  Object o{"spaceship"};
  o.pts = {{0, 0, 100},    {-20, -12, -40}, {20, -12, -40}, {20, 12, -40},  {-20, 12, -40},
           {-90, 4, -60},  {90, 4, -60},    {-16, 0, 20},   {16, 0, 20},    {0, -45, -62},
           {-10, -6, -56}, {10, -6, -56},   {10, 6, -56},   {-10, 6, -56}};
  add_edges(o, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {3, 4}, {4, 5}, {5, 2},
                {8, 6}, {6, 2}, {6, 5}, {9, 7}, {7, 3}, {7, 4},
                {2, 10}, {3, 10}, {10, 12},
                {2, 11}, {3, 12}, {4, 13}, {5, 14}, {11, 12}, {12, 13}, {13, 14}, {14, 11}});
  return o;
}

// Joins every pair of points whose distance is within 2 % of `len`.
void edges_of_length(Object& o, double len) {
  for (size_t i = 0; i < o.pts.size(); ++i)
    for (size_t j = i + 1; j < o.pts.size(); ++j) {
      double dx = o.pts[i].x - o.pts[j].x, dy = o.pts[i].y - o.pts[j].y,
             dz = o.pts[i].z - o.pts[j].z;
      if (std::fabs(std::sqrt(dx * dx + dy * dy + dz * dz) - len) < len * 0.02)
        o.edges.push_back({static_cast<int>(i + 1), static_cast<int>(j + 1)});
    }
}

Object icosahedron() {
  Object o{"icosahedron"};
  const double s = 50, g = s * (1 + std::sqrt(5.0)) / 2;
  const int a = static_cast<int>(std::lround(s)), b = static_cast<int>(std::lround(g));
  for (int u : {-a, a})
    for (int v : {-b, b}) {
      o.pts.push_back({0, u, v});
      o.pts.push_back({u, v, 0});
      o.pts.push_back({v, 0, u});
    }
  edges_of_length(o, 2 * s);
  return o;
}

// A flat ring of square cross-section: 12 segments, four rims.
Object ring() {
  Object o{"ring"};
  constexpr int SEG = 12;
  for (int i = 0; i < SEG; ++i) {
    double t = 2 * PI * i / SEG;
    for (double r : {90.0, 60.0})
      for (int z : {-12, 12})
        o.pts.push_back({static_cast<int>(std::lround(r * std::cos(t))),
                         static_cast<int>(std::lround(r * std::sin(t))), z});
  }
  for (int i = 0; i < SEG; ++i) {
    int p = 4 * i + 1, n = 4 * ((i + 1) % SEG) + 1;
    for (int k = 0; k < 4; ++k) o.edges.push_back({p + k, n + k});
    add_edges(o, {{p, p + 1}, {p + 1, p + 3}, {p + 3, p + 2}, {p + 2, p}});
  }
  return o;
}

// The letters "TLX" drawn with strokes, front and back face joined at every point.
Object logo() {
  Object o{"logo TLX"};
  const std::vector<std::array<int, 2>> face = {
      {-95, -40}, {-70, -40}, {-45, -40}, {-70, 40},   // T
      {-25, -40}, {-25, 40},  {20, 40},                // L
      {40, -40},  {95, -40},  {67, 0},   {40, 40}, {95, 40}};   // X
  const std::vector<Edge> strokes = {{1, 2}, {2, 3}, {2, 4}, {5, 6}, {6, 7},
                                     {8, 10}, {10, 12}, {9, 10}, {10, 11}};
  const int n = static_cast<int>(face.size());
  for (int z : {-10, 10})
    for (auto [x, y] : face) o.pts.push_back({x, y, z});
  for (int side : {0, n})
    for (auto e : strokes) o.edges.push_back({e.a + side, e.b + side});
  for (int i = 1; i <= n; ++i) o.edges.push_back({i, i + n});
  return o;
}

Object tetra_in_cube() {
  Object o{"tetrahedron in a cube"};
  add_box(o, 50, 50, 50);
  // Corners 1, 3, 6, 8 of the box are the tetrahedron's: every second corner.
  add_edges(o, {{1, 3}, {1, 6}, {1, 8}, {3, 6}, {3, 8}, {6, 8}});
  return o;
}

Object house() {
  Object o{"house"};
  add_box(o, 55, 30, 40);   // walls: y from -30 (eaves) to 30 (ground)
  o.pts.push_back({0, -70, -40});   // 9, 10: ridge of the roof
  o.pts.push_back({0, -70, 40});
  add_edges(o, {{1, 9}, {2, 9}, {5, 10}, {6, 10}, {9, 10}});
  // The door on the front wall (z = 40) and a window beside it.
  o.pts.insert(o.pts.end(), {{-30, 30, 40}, {-30, -5, 40}, {-10, -5, 40}, {-10, 30, 40},
                             {10, -20, 40}, {40, -20, 40}, {40, 5, 40}, {10, 5, 40}});
  add_edges(o, {{11, 12}, {12, 13}, {13, 14}, {15, 16}, {16, 17}, {17, 18}, {18, 15}});
  return o;
}

// A five-pointed star with a peak on either face.
Object star() {
  Object o{"star"};
  for (int i = 0; i < 10; ++i) {
    double r = i % 2 ? 38 : 95, t = PI * i / 5 - PI / 2;
    o.pts.push_back({static_cast<int>(std::lround(r * std::cos(t))),
                     static_cast<int>(std::lround(r * std::sin(t))), 0});
  }
  o.pts.push_back({0, 0, -30});
  o.pts.push_back({0, 0, 30});
  for (int i = 1; i <= 10; ++i) {
    o.edges.push_back({i, i % 10 + 1});
    o.edges.push_back({i, 11});
    o.edges.push_back({i, 12});
  }
  return o;
}
// clang-format on

void write_object(std::FILE* out, int number, const Object& o) {
  std::fprintf(out, "%% object %d: %s\r\n%d\r\n", number, o.name.c_str(), o.anim ? 1 : 0);
  for (size_t i = 0; i < o.pts.size(); ++i) {
    for (const auto& [at, text] : o.notes)
      if (at == static_cast<int>(i + 1)) std::fprintf(out, "%% %s\r\n", text.c_str());
    std::fprintf(out, "%d,%d,%d\r\n", o.pts[i].x, o.pts[i].y, o.pts[i].z);
  }
  std::fprintf(out, "#\r\n%% edges\r\n");
  for (auto e : o.edges) std::fprintf(out, "%d,%d\r\n", e.a, e.b);
  std::fprintf(out, "#\r\n");
}

bool within_limits(const Object& o) {
  for (auto p : o.pts)
    if (std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z) > 120) return false;
  return o.pts.size() <= 100 && o.edges.size() <= 100;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "data/triluxor.3dd";
  const std::vector<Object> objects = {cube(),        pyramid(), bird(), spaceship(),
                                       icosahedron(), ring(),    logo(), tetra_in_cube(),
                                       house(),       star()};
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  std::fprintf(out,
               "%% TRILUXOR wireframe objects: a header line (1 = animated), the\r\n"
               "%% points x,y,z up to \"#\", the edges a,b up to \"#\"; a final \"#\".\r\n");
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!within_limits(objects[i])) {
      std::fprintf(stderr, "object %zu is beyond the limits\n", i + 1);
      return 1;
    }
    write_object(out, static_cast<int>(i + 1), objects[i]);
  }
  std::fprintf(out, "#\r\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
