// triluxor-capture: runs one of the programs on the headless host, without real-time
// pacing, for a given number of frames, feeding scripted keys and recording what it shows.
#include <fcntl.h>
#include <unistd.h>

#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"

namespace {

// A closed standard descriptor would be taken by the first file opened, and the title text
// written to standard output would land in it: each one closed is opened on /dev/null.
void keep_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  keep_standard_descriptors();
  const CaptureOptions o = parse_command_line(argc, argv);
  pc::HeadlessHost host;
  host.echo_stdout = true;   // the title page's text
  host.audio = true;         // the machine has its sound card unless a test removes it
  return run_capture(o, host);
}
