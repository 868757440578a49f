// mkmod: writes triluxor.mod, the module-music build's own music: "triluxor theme" by
// THE KORVO SOUND DEPT., instruments and song made here from nothing but arithmetic.
#include <cstdio>

#include "tools/modgen/instruments.h"
#include "tools/modgen/modfile.h"
#include "tools/modgen/song.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "data/triluxor.mod";
  modgen::Module m;
  m.title = "triluxor theme";
  m.instruments[modgen::BASS - 1] = modgen::bass();
  m.instruments[modgen::LEAD - 1] = modgen::lead();
  m.instruments[modgen::PAD - 1] = modgen::pad();
  m.instruments[modgen::CHIP - 1] = modgen::chip();
  m.instruments[modgen::KICK - 1] = modgen::kick();
  m.instruments[modgen::SNARE - 1] = modgen::snare();
  m.instruments[modgen::HAT - 1] = modgen::hat();
  m.instruments[29].name = "THE KORVO SOUND DEPT.";
  m.instruments[30].name = "for TRILUXOR 1.50";
  m.patterns = modgen::song_patterns();
  m.order = modgen::SONG_ORDER;
  const auto bytes = modgen::encode(m);
  std::FILE* f = std::fopen(path, "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "mkmod: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
