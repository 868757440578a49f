// The font loader on a font file of any content and length.
#include <cstring>

#include "demo/state.h"
#include "effects/scroller.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos/dos.h"
#include "platform/dos/runtime.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::warm_machine();
  trilumod::state_reset();
  fuzzing::write_input("triluxor.fnt", data, size);
  // Stays -1 unless LOADFONT ends the program, so -1 stands for a normal return.
  int code = -1;
  fuzzing::in_workdir([&] {
    try {
      trilumod::LOADFONT("triluxor.fnt");
    } catch (const pc::ProgramEnd& end) {
      code = end.code;
    }
  });
  // The limit comes from the array itself: one byte less must fail, exactly this size must load.
  constexpr size_t FONT = sizeof trilumod::FONTARRAY;
  if (size < FONT) {
    require(code == pc::ioerr::DISK_READ, "a short font file stops with error 100");
  } else {
    // Longer files load too; the loader reads one array's worth and ignores the rest.
    require(code == -1, "a whole font file loads");
    require(std::memcmp(trilumod::FONTARRAY, data, FONT) == 0, "the font is the file's start");
  }
  return 0;
}
