// triluxor-capture: runs one of the programs on the headless host, without real-time
// pacing, for a given number of frames, feeding scripted keys and recording what it shows.
#include "platform/hosts/files/std_fds.h"
#include "platform/hosts/files/temporaries.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"

int main(int argc, char** argv) {
  pc::open_closed_std_fds();
  // A run ended by a signal leaves no partial file under an output's name.
  pc::temporaries_remove_on_signals();
  const CaptureOptions o = parse_command_line(argc, argv);
  pc::HeadlessHost host;
  host.echo_stdout = true;  // the title page's text
  host.audio = true;        // the machine has its sound card unless a test removes it
  return run_capture(o, host);
}
