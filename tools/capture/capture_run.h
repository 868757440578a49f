// One capture: every output opened, the program run on the headless host through the common
// runner, the outputs completed. The capture tool's main and the soak call it.
#pragma once
#include <functional>

#include "platform/hosts/host/host_headless.h"
#include "tools/capture/capture_options.h"

// Returns the program's exit code, or EXIT_USAGE (an output that is an input or another
// output) / EXIT_NO_INPUT / EXIT_IO_ERROR with the reason on standard error. on_frame runs
// at each retrace, after the recordings.
int run_capture(const CaptureOptions& o, pc::HeadlessHost& host,
                const std::function<void(long frame)>& on_frame = {});
