/*
 * Runs the program on a freshly reset machine whose headless host echoes to standard output.
 */
#include "platform/desktop/desktop_host.h"

#include "platform/host_headless.h"
#include "platform/machine.h"

namespace pc {

int run_on_desktop(const std::function<int()>& program) {
  HeadlessHost h;
  h.echo_stdout = true;
  set_host(&h);
  machine_reset();
  return program();
}

}  // namespace pc
