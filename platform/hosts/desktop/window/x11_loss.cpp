#include "platform/hosts/desktop/window/x11_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace pc::desktop::x11_loss {

namespace {

std::atomic<bool> g_lost{false};
std::atomic<bool> g_probing{false};
Display* g_display = nullptr;  // SDL's connection, once known

// SDL catches the errors it expects itself; one that reaches here means the window or the
// server is gone.
int on_x_error(Display*, XErrorEvent*) {
  if (!g_probing) g_lost = true;
  return 0;
}

int on_broken_connection(Display*) {
  g_lost = true;
  return 0;
}

// Xlib calls this after on_broken_connection; returning keeps the process alive, and every
// later call on the dead display returns at once.
void stay_alive(Display*, void*) {}

}  // namespace

void catch_errors() {
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_broken_connection);
}

void survive_broken_connection() {
  // SDL names its X display only through a window; a hidden one serves for the asking.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(probe, &info) && info.subsystem == SDL_SYSWM_X11) {
    g_display = info.info.x11.display;
    XSetIOErrorExitHandler(g_display, stay_alive, nullptr);
  }
  SDL_DestroyWindow(probe);
}

RendererProbe::RendererProbe() { g_probing = true; }

RendererProbe::~RendererProbe() {
  if (g_display && !g_lost) XSync(g_display, False);
  g_probing = false;
}

bool lost() { return g_lost; }

bool lost_now() {
  if (g_display && !g_lost) XSync(g_display, False);
  return g_lost;
}

}  // namespace pc::desktop::x11_loss
