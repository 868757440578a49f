// triluxor: the demo with a sample loop.
#include "demo/program.h"
#include "platform/hosts/desktop/desktop_host.h"

int main() { return pc::run_on_desktop(triluxor::program_main); }
