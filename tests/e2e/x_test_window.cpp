// x_test_window: the window another program gives a screensaver to draw in, for the
// end-to-end tests. Maps a plain black window of WIDTH x HEIGHT at the screen's top left,
// prints its id and keeps it until standard input ends.
// Usage: x_test_window WIDTH HEIGHT
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_test_window WIDTH HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x_test_window: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window w = XCreateSimpleWindow(
      d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(std::atoi(argv[1])),
      static_cast<unsigned>(std::atoi(argv[2])), 0, BlackPixel(d, screen), BlackPixel(d, screen));
  XMapWindow(d, w);
  XSync(d, False);
  std::printf("%lu\n", w);
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  XCloseDisplay(d);
  return 0;
}
