// The web host: the page's text element as the text console, a canvas for the display, the
// page's key events, an AudioWorklet for the sound, pacing on the browser's animation frames.
// The page script (page/host.js) provides the JavaScript side as `trilu`.
#pragma once
#include <functional>
#include <optional>

#include "platform/hosts/input/attract_show.h"

namespace pc::web {

// Installs the web host, powers on the emulated PC, runs the program and returns its exit
// code. The blocking calls (retrace wait, title page key, delays) give the browser its turn.
// With a show, the attract mode: the show gives the title page its key and steers the demo
// until the page gives a key of a person.
int run_in_browser(const std::function<int()>& program, std::optional<AttractShow> show = {});

}  // namespace pc::web
