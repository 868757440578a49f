#include "platform/hosts/files/std_fds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

void open_closed_std_fds() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as the ones below it are open.
    const int got = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (got != fd && got >= 0) close(got);
  }
}

}  // namespace pc
