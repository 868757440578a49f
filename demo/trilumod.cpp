// trilumod: the demo with module music.
#include "demo/program.h"
#include "platform/hosts/desktop/desktop_host.h"

int main() { return pc::run_on_desktop(trilumod::program_main); }
