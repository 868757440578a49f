// "triluxor theme": A minor, 125 beats a minute, four bars of sixteen rows a pattern. Each
// section is written as text: per bar a chord, a bass figure, a drum figure and a melody.
#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "tools/modgen/modfile.h"

namespace modgen {

enum Channel { BASS_CH = 0, DRUM_CH = 1, HARMONY_CH = 2, LEAD_CH = 3 };
enum Slot : uint8_t { BASS = 1, LEAD, PAD, CHIP, KICK, SNARE, HAT };

constexpr uint8_t FX_ARPEGGIO = 0x0, FX_VIBRATO = 0x4, FX_VOLUME = 0xC, FX_SPEED = 0xF;

// One bar: the chord ("Am", "F", ...), and 16-character figures (one character a row).
//  bass:  R root, O root an octave up, 5 the fifth, . hold, - stop
//  drums: k kick, s snare, h hat, . nothing
//  lead:  c..b octave 2, C..B octave 3, . hold, - stop
//  harmony: 'p' pad chord held with arpeggio, 'c' chip arpeggio re-struck each beat, '-' rest
struct Bar {
  std::string chord, bass, drums, lead;
  char harmony = 'p';
};

inline int pitch_class(char letter) {
  static const int from_c[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  return from_c[std::tolower(letter) - 'a'];
}

inline int chord_root(const std::string& chord) { return pitch_class(chord[0]); }
inline uint8_t chord_arpeggio(const std::string& chord) {
  return chord.size() > 1 && chord[1] == 'm' ? 0x37 : 0x47;
}

inline void write_bass(Pattern& p, int row0, const Bar& b) {
  const int root = chord_root(b.chord);
  for (int i = 0; i < 16; ++i) {
    Cell& c = p[size_t(row0 + i)][BASS_CH];
    const char f = b.bass[size_t(i)];
    if (f == '-') c = {-1, 0, FX_VOLUME, 0};
    if (f == 'R' || f == 'O' || f == '5') {
      c.note = root + (f == 'O' ? 12 : f == '5' ? 7 : 0);
      c.instrument = BASS;
    }
  }
}

inline void write_drums(Pattern& p, int row0, const Bar& b) {
  for (int i = 0; i < 16; ++i) {
    Cell& c = p[size_t(row0 + i)][DRUM_CH];
    const char f = b.drums[size_t(i)];
    if (f == 'k') c = {12, KICK};
    if (f == 's') c = {12, SNARE};
    if (f == 'h') c = {19, HAT};
  }
}

inline void write_harmony(Pattern& p, int row0, const Bar& b) {
  const int root = 12 + chord_root(b.chord);
  for (int i = 0; i < 16; ++i) {
    Cell& c = p[size_t(row0 + i)][HARMONY_CH];
    if (b.harmony == '-') {
      if (i == 0) c = {-1, 0, FX_VOLUME, 0};
      continue;
    }
    c.effect = FX_ARPEGGIO;
    c.param = chord_arpeggio(b.chord);
    const bool strike = b.harmony == 'p' ? i == 0 : i % 4 == 0;
    if (strike) {
      c.note = root;
      c.instrument = b.harmony == 'p' ? PAD : CHIP;
    }
  }
}

inline void write_lead(Pattern& p, int row0, const Bar& b) {
  bool sounding = false;
  for (int i = 0; i < 16; ++i) {
    Cell& c = p[size_t(row0 + i)][LEAD_CH];
    const char f = b.lead[size_t(i)];
    if (std::isalpha(static_cast<unsigned char>(f))) {
      c = {pitch_class(f) + (std::isupper(static_cast<unsigned char>(f)) ? 24 : 12), LEAD};
      sounding = true;
    } else if (f == '-') {
      c = {-1, 0, FX_VOLUME, 0};
      sounding = false;
    } else if (sounding) {
      c.effect = FX_VIBRATO;
      c.param = 0x34;
    }
  }
}

inline Pattern make_pattern(const std::vector<Bar>& bars) {
  Pattern p{};
  for (size_t k = 0; k < bars.size() && k < 4; ++k) {
    const int row0 = int(k) * 16;
    write_bass(p, row0, bars[k]);
    write_drums(p, row0, bars[k]);
    write_harmony(p, row0, bars[k]);
    write_lead(p, row0, bars[k]);
  }
  return p;
}

// Figures used by the sections below.
inline const std::string NO_BASS = "................", NO_DRUMS = "................",
                         NO_LEAD = "................";
inline const std::string BASS_PULSE = "R.R.O.R.R.R.O.R.", BASS_WALK = "R..R..O.R.5.O.5.",
                         BASS_LONG = "R.......R...O...";
inline const std::string BEAT = "k.h.s.h.k.h.s.hh", BEAT_B = "k.h.s.hkk.h.s.h.",
                         FILL = "k.h.s.h.k.sss.ss", HATS = "h...h...h...h.h.",
                         KICKS = "k.......k.......";

inline std::vector<Pattern> song_patterns() {
  auto bar = [](std::string chord, std::string bass, std::string drums, std::string lead,
                char harmony = 'p') {
    return Bar{chord, bass, drums, lead, harmony};
  };
  std::vector<Pattern> ps;
  // 0: intro, pad and hats.
  ps.push_back(make_pattern({bar("Am", NO_BASS, HATS, NO_LEAD), bar("F", NO_BASS, HATS, NO_LEAD),
                             bar("C", NO_BASS, HATS, NO_LEAD), bar("G", NO_BASS, KICKS, NO_LEAD)}));
  // 1: intro, the bass comes in.
  ps.push_back(
      make_pattern({bar("Am", BASS_LONG, KICKS, NO_LEAD), bar("F", BASS_LONG, KICKS, NO_LEAD),
                    bar("C", BASS_LONG, KICKS, NO_LEAD), bar("G", BASS_WALK, FILL, NO_LEAD)}));
  // 2: theme, first half.
  ps.push_back(make_pattern({bar("Am", BASS_PULSE, BEAT, "a.......C...b.a."),
                             bar("F", BASS_PULSE, BEAT, "a.......g...f.e."),
                             bar("C", BASS_PULSE, BEAT, "e.......g...C.D."),
                             bar("G", BASS_PULSE, BEAT_B, "D.......C.b.g...")}));
  // 3: theme, answer.
  ps.push_back(make_pattern({bar("Am", BASS_PULSE, BEAT, "a.......C...E.D."),
                             bar("F", BASS_PULSE, BEAT, "C.......a...C.D."),
                             bar("G", BASS_PULSE, BEAT, "D.......b...g.b."),
                             bar("E", BASS_WALK, FILL, "b.......-.......")}));
  // 4: second theme, chip arpeggios.
  ps.push_back(make_pattern({bar("Dm", BASS_WALK, BEAT, "d...f...a...C...", 'c'),
                             bar("G", BASS_WALK, BEAT, "b.......g...a.b.", 'c'),
                             bar("C", BASS_WALK, BEAT, "C...E...G...E...", 'c'),
                             bar("Am", BASS_WALK, BEAT_B, "E.......D...C...", 'c')}));
  // 5: second theme, turn.
  ps.push_back(make_pattern({bar("Dm", BASS_WALK, BEAT, "f...a...D...C...", 'c'),
                             bar("G", BASS_WALK, BEAT, "b...D...G...F.E.", 'c'),
                             bar("F", BASS_WALK, BEAT, "F.......E...D...", 'c'),
                             bar("E", BASS_WALK, FILL, "E.......-.......", 'c')}));
  // 6: break, pad and a quiet line.
  ps.push_back(make_pattern({bar("F", BASS_LONG, NO_DRUMS, "a...............", 'p'),
                             bar("G", BASS_LONG, NO_DRUMS, "b.......D.......", 'p'),
                             bar("Am", BASS_LONG, HATS, "C...............", 'p'),
                             bar("Am", BASS_LONG, FILL, "E.......D...C...", 'p')}));
  // 7: theme up high over chip arpeggios.
  ps.push_back(make_pattern({bar("Am", BASS_PULSE, BEAT, "E.......A...G.E.", 'c'),
                             bar("F", BASS_PULSE, BEAT, "F.......E...D.C.", 'c'),
                             bar("C", BASS_PULSE, BEAT, "C.......E...G...", 'c'),
                             bar("G", BASS_PULSE, BEAT_B, "G.......F.E.D...", 'c')}));
  // 8: ending turn back to the start.
  ps.push_back(make_pattern({bar("F", BASS_PULSE, BEAT, "C.......a...C...", 'p'),
                             bar("G", BASS_PULSE, BEAT, "D.......b...D...", 'p'),
                             bar("Am", BASS_LONG, BEAT, "E...............", 'p'),
                             bar("Am", BASS_LONG, FILL, "-...............", 'p')}));
  ps[0][0][LEAD_CH] = {-1, 0, FX_SPEED, 6};
  return ps;
}

// 14 positions of 7.68 seconds: about 107 seconds before the song starts again.
inline const std::vector<uint8_t> SONG_ORDER = {0, 1, 2, 3, 4, 5, 2, 3, 6, 7, 4, 5, 7, 8};

}  // namespace modgen
