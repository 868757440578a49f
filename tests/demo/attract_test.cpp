// The attract mode on the demo: the show's keys reach the program through the keyboard in
// every loop until a person types, and the shipped show, loop after loop, starts each loop
// from the demo's start settings and shows every effect in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo/state.h"
#include "platform/dos/console.h"
#include "platform/hardware/clock.h"
#include "platform/hardware/memory.h"
#include "platform/hardware/vga.h"
#include "platform/hosts/input/attract_show.h"
#include "tests/support/demo_run.h"

namespace {

using namespace DEMO_NS;
using testing_support::DemoRun;

constexpr int DRAWING_START = 16 * 320;  // rows 16 to 199: stars, the object, fireworks

pc::AttractShow show_of(const std::string& text) {
  pc::KeyScript loop;
  std::string error;
  EXPECT_TRUE(parse_key_script(text, loop, error)) << error;
  return pc::AttractShow(loop);
}

// Every character the program reads, with its frame.
struct KeysRead {
  std::vector<std::pair<long, char>> keys;
  explicit KeysRead(const long& frame) {
    pc::console::on_key_read([this, &frame](uint8_t ch) { keys.emplace_back(frame, ch); });
  }
  ~KeysRead() { pc::console::on_key_read(nullptr); }
};

TEST(Attract, TheShowRepeatsAfterItsLastFrameUntilAPersonTypes) {
  DemoRun run;
  long frame = 0;
  run.frames = 400;
  run.show = show_of("40:C 41:S 90:C 100:S");
  run.keys[260] = {{'F'}};  // a person
  run.on_frame = [&](long f) { frame = f; };
  const KeysRead read(frame);
  ASSERT_EQ(run.run(), 0);
  const std::vector<std::pair<long, char>> expected = {
      {0, 13},    {40, 'C'},  {41, 'S'},  {90, 'C'},  {100, 'S'}, {140, 'C'}, {141, 'S'},
      {190, 'C'}, {200, 'S'}, {240, 'C'}, {241, 'S'}, {260, 'F'}, {400, 27}};
  EXPECT_EQ(read.keys, expected) << "the title page's Enter, the show, the person's F, Esc";
}

// The settings the show's keys change.
struct Settings {
  bool object, fireworks, rolling, motion;
  uint8_t chosen, zoom;
  int8_t dx, dy, dz;
  bool operator==(const Settings&) const = default;
};

Settings settings() {
  return {D3ON, EXPLOSIONS, COLORSCROLL, STARFIELDMOTION, CUROBJECT, ZOOMX, DXGRAD, DYGRAD, DZGRAD};
}

// What one loop of the show showed.
struct LoopSeen {
  std::vector<Settings> settings;   // at each frame's retrace
  std::set<int> objects;            // drawn without fireworks, moving
  long fireworks = 0;               // frames with fireworks particles (colours 33 to 55)
  long rolled = 0;                  // frames whose rolling colours changed while rolling
  long rolled_while_off = 0;        // ... while rolling was off (never)
  long intro_frames_not_stars = 0;  // frames before the first key with more than stars
};

// The picture at a retrace: where the drawing area's pixels in the rolling colours are (as a
// digest), the highest colour there, and the rolling colours themselves.
struct Picture {
  uint64_t rolling_pixels = 0;
  uint8_t highest = 0;
  bool fireworks = false;  // a pixel in 33 to 55, colours the object never takes with rolling on
  bool lit = false;        // a pixel in 32 to 55
  std::array<uint8_t, 23 * 3> rolling_colours{};
  static Picture now() {
    Picture p;
    const uint8_t* v = pc::video();
    uint64_t digest = 14695981039346656037u;  // FNV-1a of the lit pixels' offsets
    for (uint32_t i = DRAWING_START; i < 64000; ++i) {
      const uint8_t c = v[i];
      p.highest = std::max(p.highest, c);
      if (c < 32 || c > 55) continue;
      p.fireworks |= c > 32;
      p.lit = true;
      digest = (digest ^ i) * 1099511628211u;
    }
    p.rolling_pixels = digest;
    for (int c = 32; c <= 54; ++c)
      for (int k = 0; k < 3; ++k) p.rolling_colours[(c - 32) * 3 + k] = pc::vga().dac[c][k];
    return p;
  }
};

constexpr long SHOW_FIRST_KEY = 280;  // the object comes on at 4 s

struct ShowRun {
  uint64_t period = 0;
  std::vector<LoopSeen> loops;
  std::vector<int16_t> sound;  // what the sound card played
};

// The shipped show for `loops` loops on a PC switched on `power_on_dots` ago.
ShowRun run_show(long loops, uint64_t power_on_dots = 0) {
  const pc::LoadedShow loaded = pc::load_attract_show(testing_support::data_dir() + "/" +
                                                      pc::ATTRACT_FILE);
  EXPECT_TRUE(loaded.show) << loaded.error;
  ShowRun seen{loaded.show->period(), std::vector<LoopSeen>(static_cast<size_t>(loops)), {}};
  const long p = static_cast<long>(seen.period);
  Picture before;
  Settings previous{};
  DemoRun run;
  run.frames = loops * p + 1;
  run.show = loaded.show;
  run.power_on_dots = power_on_dots;
  run.host.audio = run.host.keep_audio = true;
  run.on_frame = [&](long f) {
    if (f > loops * p) return;
    LoopSeen& loop = seen.loops[static_cast<size_t>((f - 1) / p)];
    const Settings s = settings();       // as the keyboard step of frame f - 1 left them
    const Picture pic = Picture::now();  // as frame f - 1 drew it
    loop.settings.push_back(s);
    if (f > 1) {
      const bool rolled = pic.rolling_colours != before.rolling_colours;
      (previous.rolling ? loop.rolled : loop.rolled_while_off) += rolled;
      if (previous.fireworks && pic.fireworks) ++loop.fireworks;
      if (previous.object && !previous.fireworks && s.chosen == previous.chosen && pic.lit &&
          pic.rolling_pixels != before.rolling_pixels)
        loop.objects.insert(s.chosen);
    }
    if ((f - 1) % p + 1 <= SHOW_FIRST_KEY && (pic.lit || pic.highest > 31))
      ++loop.intro_frames_not_stars;
    before = pic;
    previous = s;
  };
  EXPECT_EQ(run.run(), 0);
  seen.sound = std::move(run.host.audio_out);
  return seen;
}

// Every loop starts with the demo's start settings, takes every key of the show (its
// settings frame by frame are the first loop's) and shows every effect.
void expect_every_loop_shows_everything(const ShowRun& run) {
  const Settings start{false, false, true, false, 1, 8, 2, 5, 2};
  const std::set<int> all_objects = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (size_t k = 0; k < run.loops.size(); ++k) {
    const LoopSeen& loop = run.loops[k];
    ASSERT_EQ(loop.settings.size(), run.period);
    EXPECT_EQ(loop.settings.front(), start) << "loop " << k << " starts as the demo does";
    EXPECT_TRUE(loop.settings == run.loops[0].settings) << "loop " << k << " takes every key";
    EXPECT_EQ(loop.objects, all_objects) << "loop " << k;
    EXPECT_GT(loop.fireworks, 1000) << "loop " << k;
    EXPECT_GT(loop.rolled, 2000) << "loop " << k;
    EXPECT_EQ(loop.rolled_while_off, 0) << "loop " << k;
    EXPECT_EQ(loop.intro_frames_not_stars, 0) << "loop " << k << ": stars and scroller only";
  }
}

// Two loops from power-on, run once for the tests that look at them.
const ShowRun& first_loops() {
  static const ShowRun run = run_show(2);
  return run;
}

TEST(Attract, EveryLoopOfTheShippedShowStartsAsTheDemoAndShowsEveryEffect) {
  const ShowRun& run = first_loops();
  expect_every_loop_shows_everything(run);
  // Each switch the show has is switched both ways in a loop, and every zoom is shown.
  const auto& s = run.loops[0].settings;
  auto varies = [&](auto field) {
    return std::any_of(s.begin(), s.end(),
                       [&](const Settings& x) { return x.*field != s[0].*field; });
  };
  EXPECT_TRUE(varies(&Settings::motion));
  EXPECT_TRUE(varies(&Settings::rolling));
  EXPECT_TRUE(varies(&Settings::dx) && varies(&Settings::dy) && varies(&Settings::dz));
  std::set<int> zooms;
  for (const Settings& x : s) zooms.insert(x.zoom);
  EXPECT_EQ(zooms, (std::set<int>{6, 7, 8, 9, 10}));
}

// A kiosk a week into the show: the same loops, and the sound still playing at their end.
TEST(Attract, AWeekOnTheShowStillShowsEveryEffectWithItsSound) {
  constexpr uint64_t WEEK_DOTS = uint64_t{7} * 24 * 3600 * pc::DOT_CLOCK_HZ;
  const ShowRun run = run_show(1, WEEK_DOTS);
  expect_every_loop_shows_everything(run);
  EXPECT_TRUE(run.loops[0].settings == first_loops().loops[0].settings) << "as on the first day";
  ASSERT_GT(run.sound.size(), 48000u * 10);
  const auto last_seconds = run.sound.end() - 48000 * 10;
  const auto [low, high] = std::minmax_element(last_seconds, run.sound.end());
  EXPECT_GT(*high - *low, 8000) << "the last 10 s of sound";
}

}  // namespace
