// The web page's program: either build of the demo, chosen by the page (its first argument),
// on the web host, with the data files packed at /data; "attract" as its second argument
// runs the attract mode. After each run the page may run it again from power-on, without a
// reload.
#include <emscripten.h>
#include <emscripten/console.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

#include "demo/entry_points.h"
#include "platform/hosts/input/attract_show.h"
#include "platform/hosts/web/web_host.h"

EM_JS(void, trilu_program_end, (int code), { trilu.programEnd(code); });
EM_ASYNC_JS(void, trilu_wait_restart, (), { await trilu.waitRestart(); });

int main(int argc, char** argv) {
  const bool sample = argc > 1 && std::strcmp(argv[1], "triluxor") == 0;
  if (chdir("/data") != 0) return 3;
  std::optional<pc::AttractShow> show;
  if (argc > 2 && std::strcmp(argv[2], "attract") == 0) {
    pc::LoadedShow loaded = pc::load_attract_show(pc::ATTRACT_FILE);
    if (!loaded.show) emscripten_console_error(loaded.error.c_str());
    show = std::move(loaded.show);
  }
  for (;;) {
    // Each run begins the show afresh.
    trilu_program_end(
        pc::web::run_in_browser(sample ? triluxor::program_main : trilumod::program_main, show));
    trilu_wait_restart();
  }
}
