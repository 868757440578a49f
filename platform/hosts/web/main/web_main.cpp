// The web page's program: either build of the demo, chosen by the page (its first argument),
// on the web host, with the data files packed at /data. After each run the page may run it
// again from power-on, without a reload.
#include <emscripten.h>
#include <unistd.h>

#include <cstring>

#include "demo/entry_points.h"
#include "platform/hosts/web/web_host.h"

EM_JS(void, trilu_program_end, (int code), { trilu.programEnd(code); });
EM_ASYNC_JS(void, trilu_wait_restart, (), { await trilu.waitRestart(); });

int main(int argc, char** argv) {
  const bool sample = argc > 1 && std::strcmp(argv[1], "triluxor") == 0;
  if (chdir("/data") != 0) return 3;
  for (;;) {
    trilu_program_end(
        pc::web::run_in_browser(sample ? triluxor::program_main : trilumod::program_main));
    trilu_wait_restart();
  }
}
