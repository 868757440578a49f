// triluxor-saver: the demo, either build, as a screensaver for XScreenSaver.
#include "demo/entry_points.h"
#include "platform/hosts/desktop/saver/saver.h"

int main(int argc, char** argv) {
  return pc::desktop::run_saver(argc, argv, {trilumod::program_main, triluxor::program_main});
}
