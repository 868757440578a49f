// triluxor: the demo with a sample loop.
#include "demo/program.h"
#include "platform/hosts/desktop/launcher/launcher.h"

int main(int argc, char** argv) {
  const pc::desktop::ProgramInfo info{"triluxor", DEMO_VERSION,
                                      "TRILUXOR, the VGA demo, with a sample loop."};
  return pc::desktop::launch(argc, argv, info, triluxor::program_main);
}
