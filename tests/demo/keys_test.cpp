// The keyboard step: the command table, the object choice, one character per frame and
// keys that arrive as a 0 and their scan code.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "demo/keys.h"
#include "demo/state.h"
#include "objects/object3d.h"
#include "platform/dos/console.h"
#include "platform/hardware/keyboard.h"
#include "platform/hardware/memory.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;

// Everything a key may change.
struct Switches {
  // The defaults are the start values that each CASES row edits, so changing one changes what many
  // rows expect.
  bool EXPLOSIONS = false;
  // Not zero, so that the reset to 0 by 'f' shows up in the comparison.
  uint8_t EXPLOSIONSTATE = 5;
  bool STARFIELDMOTION = false;
  int8_t DX = 2, DY = 5, DZ = 2;
  bool COLORSCROLL = true;
  uint8_t ZOOMX = 8, ZOOMY = 8;
  bool D3ON = false;
  uint8_t STARNO = 40, CUROBJECT = 1;
  // Compares every member, so a new field is checked as soon as it is added; store, fetch and the
  // printer have to be extended by hand.
  bool operator==(const Switches&) const = default;
};

void store(const Switches& s) {
  EXPLOSIONS = s.EXPLOSIONS, EXPLOSIONSTATE = s.EXPLOSIONSTATE, STARFIELDMOTION = s.STARFIELDMOTION;
  DXGRAD = s.DX, DYGRAD = s.DY, DZGRAD = s.DZ, COLORSCROLL = s.COLORSCROLL;
  ZOOMX = s.ZOOMX, ZOOMY = s.ZOOMY, D3ON = s.D3ON, STARNO = s.STARNO, CUROBJECT = s.CUROBJECT;
}

// The values are matched to the fields by position. Two neighbours of the same type, such as
// DXGRAD and DYGRAD, could be swapped without a compile error.
Switches fetch() {
  return {EXPLOSIONS,  EXPLOSIONSTATE, STARFIELDMOTION, DXGRAD, DYGRAD, DZGRAD,
          COLORSCROLL, ZOOMX,          ZOOMY,           D3ON,   STARNO, CUROBJECT};
}

std::ostream& operator<<(std::ostream& o, const Switches& s) {
  // The casts make the 8-bit fields print as numbers; a uint8_t or int8_t would come out as a
  // character.
  return o << "F" << s.EXPLOSIONS << "/" << int(s.EXPLOSIONSTATE) << " S" << s.STARFIELDMOTION
           << " d" << int(s.DX) << "," << int(s.DY) << "," << int(s.DZ) << " C" << s.COLORSCROLL
           << " zoom" << int(s.ZOOMX) << "," << int(s.ZOOMY) << " 3d" << s.D3ON << " stars"
           << int(s.STARNO) << " obj" << int(s.CUROBJECT);
}

using Edit = std::function<void(Switches&)>;
const Edit SAME = [](Switches&) {};

struct Case {
  uint8_t key;
  Edit before, after;  // changes to the start values before the key, and what the key does
  // clears: a pixel in the drawing area is wiped by the key. esc: ESCAPE returns true.
  bool clears = false, esc = false;
  // Character of the last object that can be chosen; ':' follows '9' and so stands for object 10.
  uint8_t objects_char = ':';
};

// Rows at a limit expect SAME: the angle steps stop at 127 and -128 instead of wrapping, the zoom
// stays within 6 to 10. Keys 24, 25 and 26 are Ctrl-X, Ctrl-Y and Ctrl-Z and set a step to 0. With
// '3' as the last object, '3' is accepted and '4' ignored. Choosing an object clears the picture
// only while one is shown, as ':' does and '9' does not.
const Case CASES[] = {
    {'f', SAME, [](Switches& s) { s.EXPLOSIONS = true, s.EXPLOSIONSTATE = 0; }},
    {'F', [](Switches& s) { s.EXPLOSIONS = true; }, [](Switches& s) { s.EXPLOSIONS = false; },
     true},
    {'s', SAME, [](Switches& s) { s.STARFIELDMOTION = true; }},
    {'S', [](Switches& s) { s.STARFIELDMOTION = true; },
     [](Switches& s) { s.STARFIELDMOTION = false; }},
    {'X', SAME, [](Switches& s) { s.DX = 3; }},
    {'X', [](Switches& s) { s.DX = 127; }, SAME},
    {'x', SAME, [](Switches& s) { s.DX = 1; }},
    {'x', [](Switches& s) { s.DX = -128; }, SAME},
    {24, SAME, [](Switches& s) { s.DX = 0; }},
    {'Y', [](Switches& s) { s.DY = 126; }, [](Switches& s) { s.DY = 127; }},
    {'y', [](Switches& s) { s.DY = -127; }, [](Switches& s) { s.DY = -128; }},
    {25, SAME, [](Switches& s) { s.DY = 0; }},
    {'Z', SAME, [](Switches& s) { s.DZ = 3; }},
    {'z', [](Switches& s) { s.DZ = -128; }, SAME},
    {26, SAME, [](Switches& s) { s.DZ = 0; }},
    {'C', SAME, [](Switches& s) { s.COLORSCROLL = false; }},
    {'c', [](Switches& s) { s.COLORSCROLL = false; }, [](Switches& s) { s.COLORSCROLL = true; }},
    {'+', SAME, [](Switches& s) { s.ZOOMX = s.ZOOMY = 7; }},
    {'+', [](Switches& s) { s.ZOOMX = s.ZOOMY = 6; }, SAME},
    {'-', SAME, [](Switches& s) { s.ZOOMX = s.ZOOMY = 9; }},
    {'-', [](Switches& s) { s.ZOOMX = s.ZOOMY = 10; }, SAME},
    {' ', SAME, [](Switches& s) { s.D3ON = true, s.STARNO = 20; }, true},
    {' ', [](Switches& s) { s.D3ON = true, s.STARNO = 20; },
     [](Switches& s) { s.D3ON = false, s.STARNO = 40; }, true},
    {27, SAME, SAME, false, true},
    {'1', [](Switches& s) { s.CUROBJECT = 2; }, [](Switches& s) { s.CUROBJECT = 1; }},
    {'9', SAME, [](Switches& s) { s.CUROBJECT = 9; }},
    {':', [](Switches& s) { s.D3ON = true; }, [](Switches& s) { s.CUROBJECT = 10; }, true},
    {'3', SAME, [](Switches& s) { s.CUROBJECT = 3; }, false, false, '3'},
    {'4', SAME, SAME, false, false, '3'},
    {'0', SAME, SAME},
    {';', SAME, SAME},
    {'q', SAME, SAME},
    {200, SAME, SAME},
};

struct Keys : ::testing::Test {
  pc::HeadlessHost host;
  void SetUp() override {
    testing_support::power_on(host);
    state_reset();
    INITVAR3D();
  }
};

TEST_F(Keys, CommandTable) {
  for (const auto& c : CASES) {
    Switches start, expected;
    c.before(start);
    // Copied after the before edit, so expected differs from start only by what the key itself
    // does.
    expected = start;
    c.after(expected);
    store(start);
    // Count and character have to agree: ':' - '0' is 10, '3' - '0' is 3.
    OBJECTS = pc::wrapu8(c.objects_char - '0');
    OBJECTSCHAR = c.objects_char;
    // Set again for each row, since a clearing key wipes it. It lies in row 100, well inside the
    // drawing area.
    uint8_t* pixel = pc::video() + 100 * 320 + 7;
    *pixel = 20;
    pc::keyboard_push(c.key);
    const bool esc = ESCAPE();
    EXPECT_EQ(fetch(), expected) << "key " << int(c.key);
    EXPECT_EQ(esc, c.esc) << "key " << int(c.key);
    EXPECT_EQ(*pixel == 0, c.clears) << "key " << int(c.key);
    // The key must be taken from the buffer even when it has no meaning, or it would be read again
    // in the next round.
    EXPECT_FALSE(pc::console::keypressed());
  }
  EXPECT_FALSE(ESCAPE()) << "no key waiting";
}

TEST_F(Keys, ChoosingAnObjectPreparesItAtTheCurrentAnglesWithoutDrawing) {
  OBJECTS = 2, OBJECTSCHAR = '2';
  POINTS[2] = 1, LINES[2] = 1;
  XYZ[2][1][1] = 100;
  LCON[2][1][1] = LCON[2][1][2] = 1;
  ZOOMX = ZOOMY = 8, XM = 160, YM = 100, ZGRAD = 90;
  // A stale value that loading has to overwrite: the stored 100 becomes 100 * 128 = 12800.
  XYZB[1][1][1] = 5;
  pc::keyboard_push('2');
  ESCAPE();
  EXPECT_EQ(CUROBJECT, 2);
  EXPECT_EQ(XYZB[1][1][1], 12800);
  EXPECT_EQ(ZGRAD, 90) << "the angles stay";
  // At ZGRAD 90 the point (100, 0, 0) turns to negative y, so it lands 50 pixels above the centre
  // (160, 100). Both coordinates are ready before the first object step.
  EXPECT_EQ(SX[1], 160);
  EXPECT_EQ(SY[1], 50);
  for (int k = 0; k < 64000; ++k) ASSERT_EQ(pc::video()[k], 0) << "nothing drawn";
}

// Runs the demo with the given keys and notes a value at every frame's retrace.
template <typename Get>
std::map<long, int> watch(long frames, std::map<long, std::vector<testing_support::Key>> keys,
                          Get get) {
  // Each call is a complete run that records one value. The entries go from 0, before the first
  // frame, to frames - 1; reading any other index would quietly give 0.
  testing_support::DemoRun run;
  run.frames = frames;
  run.keys = std::move(keys);
  std::map<long, int> seen;
  run.on_frame = [&](long f) { seen[f - 1] = get(); };  // the value after frame f-1
  EXPECT_EQ(run.run(), 0);
  return seen;
}

TEST(KeysInTheFrameLoop, TwoCharacterKeysTakeTwoFrames) {
  const struct {
    // The scan codes are read as plain characters: 83 (Del) is 'S' and 67 is 'C'.
    uint8_t scan;
    std::function<int()> get;
  } cases[] = {{pc::scan::DEL, [] { return int(STARFIELDMOTION); }},
               {67, [] { return int(COLORSCROLL); }}};  // F9
  for (const auto& c : cases) {
    // Both characters arrive in frame 5. That frame takes the 0 and frame 6 the scan code, so the
    // switch changes one frame late.
    auto seen = watch(9, {{5, {{0, c.scan}}}}, c.get);
    EXPECT_EQ(seen[5], seen[4]) << "the 0 does nothing";
    EXPECT_NE(seen[6], seen[5]) << "the scan code " << int(c.scan) << " is a command";
    EXPECT_EQ(seen[7], seen[6]);
  }
}

TEST(KeysInTheFrameLoop, OneCharacterPerFrame) {
  // Three keys pushed in frame 3 wait in the buffer and are read in frames 3, 4 and 5: 2, 3, 4, 5,
  // then no further change.
  auto seen = watch(10, {{3, {{'X'}, {'X'}, {'X'}}}}, [] { return int(DXGRAD); });
  EXPECT_EQ(seen[2], 2);
  EXPECT_EQ(seen[3], 3);
  EXPECT_EQ(seen[4], 4);
  EXPECT_EQ(seen[5], 5);
  EXPECT_EQ(seen[8], 5);
}

// Counts colours 32 to 54 below the band, which starts at row 16. Bursts use colours from this
// range too, so it counts the object only while the fireworks are off.
int object_pixels() {
  int n = 0;
  for (int k = 16 * 320; k < 64000; ++k) n += pc::video()[k] >= 32 && pc::video()[k] <= 54;
  return n;
}

// Frame 3 switches the object on, frame 4 draws it once and switches it off again.
TEST(KeysInTheFrameLoop, SpaceInTwoSuccessiveFramesDrawsOnce) {
  const std::map<long, std::vector<testing_support::Key>> keys = {{3, {{' '}}}, {4, {{' '}}}};
  // Three separate runs with the same keys, because watch records a single value per run.
  auto pixels = watch(8, keys, object_pixels);
  auto stars = watch(8, keys, [] { return int(STARNO); });
  auto angle = watch(8, keys, [] { return int(XGRAD); });
  EXPECT_EQ(stars[3], 20);
  EXPECT_EQ(stars[4], 40);
  // The key is read after the object step, so frame 3 leaves the angle at 0; frame 4 steps it by 2
  // and switches the object off.
  EXPECT_EQ((std::vector{angle[3], angle[4], angle[7]}), (std::vector{0, 2, 2}))
      << "one object step";
  for (long f = 1; f <= 7; ++f) EXPECT_EQ(pixels[f], 0) << "cleared at once, after frame " << f;
}

}  // namespace
