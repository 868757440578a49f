// trilumod: the demo with module music.
#include "demo/program.h"
#include "platform/hosts/desktop/launcher/launcher.h"

int main(int argc, char** argv) {
  const pc::desktop::ProgramInfo info{"trilumod", DEMO_VERSION,
                                      "TRILUXOR, the VGA demo, with module music."};
  // The launcher gets this build's program_main as a function to call; its result becomes the exit
  // code.
  return pc::desktop::launch(argc, argv, info, trilumod::program_main);
}
