// The driver file check on any CT-VOICE.DRV: the library start-up and the second start of
// INITALL, then the program's end, which must leave no driver running.
#include "fuzz/fuzz_support.h"
#include "platform/dos/runtime.h"
#include "platform/libs/voicedrv.h"
#include "vocplay/vocplay.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::power_on(true);
  fuzzing::write_input("CT-VOICE.DRV", data, size);
  int code = -1;
  uint8_t result = 0xFF;
  fuzzing::in_workdir([&] {
    try {
      triluxor::VOCPLAYSTARTUP();
      result = triluxor::VOCINITDRIVER();
      pc::halt(0);
    } catch (const pc::ProgramEnd& end) {
      code = end.code;
    }
  });
  require(code == 0, "the driver check never stops the program");
  require(result == 0 || result == 1 || result == 3 || result == 4 || result == 5,
          "VOCINITDRIVER answers a known code");
  require(!pc::voicedrv::installed(), "the program's end uninstalls the driver");
  return 0;
}
