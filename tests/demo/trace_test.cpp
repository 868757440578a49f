// The trace (TRILUXOR_TRACE): on, a run writes each retrace, the BIOS and DOS calls and every
// read of a port no device answers to the error stream with its frame; off, it writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/hardware/ports.h"
#include "tests/support/demo_run.h"

namespace {

// Five frames of the demo; at frame 3 the run reads port 2F8h (COM2, which this PC lacks).
std::string error_stream_of_run(const char* trace) {
  if (trace) setenv("TRILUXOR_TRACE", trace, 1);
  else unsetenv("TRILUXOR_TRACE");
  testing_support::DemoRun run;
  run.frames = 5;
  run.on_frame = [](long frame) {
    if (frame == 3) {
      EXPECT_EQ(pc::inb(0x2F8), 0xFF);
    }
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(run.run(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("TRILUXOR_TRACE");
  return err;
}

TEST(Trace, OffARunWritesNothing) {
  EXPECT_EQ(error_stream_of_run(nullptr), "");
  EXPECT_EQ(error_stream_of_run("0"), "");
}

TEST(Trace, OnEachLineNamesItsFrame) {
  const std::string err = error_stream_of_run("1");
  for (const char* line :
       {"trace: frame 3: in 2F8h: no device answers, FFh\n",
        "trace: frame 0: int 21h AH=3Dh open \"triluxor.fnt\" for reading: error 0\n",
        "trace: frame 0: int 10h AX=0013h", "trace: frame 1: retrace 1 at ",
        "trace: frame 5: retrace 5 at ", "trace: frame 5: int 16h AH=00h: AX=011Bh\n"})
    EXPECT_NE(err.find(line), std::string::npos) << line << " in\n" << err;
}

}  // namespace
