#include "platform/hosts/desktop/window/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/hardware/vga.h"
#include "platform/hosts/desktop/window/letterbox.h"
#include "platform/hosts/desktop/window/sdl_start_lock.h"
#include "platform/hosts/desktop/window/x11_loss.h"
#include "platform/hosts/desktop/window/x11_probe.h"

namespace pc::desktop {

namespace {

constexpr const char* TITLE = "TRILUXOR";

SDL_Rect desktop_bounds() {
  SDL_Rect desk{0, 0, 1280, 960};
  SDL_GetDisplayBounds(0, &desk);
  return desk;
}

Rect windowed_size(int scale) {
  if (scale > 0) return {0, 0, 320 * scale, 240 * scale};
  SDL_Rect desk{0, 0, 1280, 960};
  SDL_GetDisplayUsableBounds(0, &desk);
  return window_size_for(desk.w, desk.h);
}

// Presenting waits for the screen's refresh, so no picture is torn.
constexpr Uint32 VSYNC = SDL_RENDERER_PRESENTVSYNC;

SDL_Renderer* software_renderer(SDL_Window* w) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "software") == 0)
      return SDL_CreateRenderer(w, i, SDL_RENDERER_SOFTWARE | VSYNC);
  }
  return nullptr;
}

// The renderer draws in software: SDL's own, or OpenGL done on the CPU by Mesa.
bool draws_in_software(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;  // opengl, opengles2
  constexpr unsigned GL_RENDERER = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = get ? reinterpret_cast<const char*>(get(GL_RENDERER)) : nullptr;
  return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") ||
                  SDL_strstr(name, "swrast"));
}

// SDL falls back on drivers that draw nowhere; they count as a display only when asked for.
bool shows_a_picture() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_GetNumVideoDisplays() <= 0) return false;
  const bool nowhere = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
  return !nowhere || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

// SDL_VIDEODRIVER may name several drivers, separated by commas.
bool knows_video_driver(const std::string& asked) {
  for (size_t at = 0; at <= asked.size();) {
    const size_t end = std::min(asked.find(',', at), asked.size());
    const std::string name = asked.substr(at, end - at);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      if (SDL_strcasecmp(name.c_str(), SDL_GetVideoDriver(i)) == 0) return true;
    at = end + 1;
  }
  return false;
}

std::string video_drivers() {
  std::string all;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    all += (i ? ", " : "") + std::string(SDL_GetVideoDriver(i));
  return all;
}

}  // namespace

SdlVideo::~SdlVideo() { close(); }

bool SdlVideo::available() {
  if (tried_ == 0) {
    fault_ = open_display();
    tried_ = fault_.empty() ? 1 : -1;
  }
  return tried_ > 0;
}

// Empty when SDL's video runs on a display; else why not.
std::string SdlVideo::open_display() {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && !knows_video_driver(driver))
    return "SDL_VIDEODRIVER=" + std::string(driver) + " names no video driver of SDL (it has " +
           video_drivers() + "): unset it or name one";
  x11_loss::catch_errors();
  const bool x11 = !driver || SDL_strstr(driver, "x11");
  std::optional<XServerProbe> x;
  if (x11) x.emplace();
  const std::string x_fault = x ? x->fault() : std::string();
  // SDL would wait for ever for a silent server, and complain again of a refusing one.
  if ((x && x->silent()) || (!x_fault.empty() && !SDL_getenv("WAYLAND_DISPLAY"))) return x_fault;
  std::unique_lock start(sdl_start_lock(), std::defer_lock);
  (void)start.try_lock_for(SDL_START_WAIT);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (started && shows_a_picture()) {
    x11_loss::survive_broken_connection();
    return {};
  }
  const char* fallback = started ? SDL_GetCurrentVideoDriver() : nullptr;
  const std::string sdl_error = fallback ? std::string("only its driver ") + fallback +
                                               " started, which shows nothing"
                                         : SDL_GetError();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!x_fault.empty()) return x_fault;
  if (!driver && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return "SDL says: " + sdl_error;
}

SDL_Window* SdlVideo::create_window() {
  if (start_.x_window)
    return SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(start_.x_window)));
  constexpr Uint32 FLAGS = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!start_.fullscreen) {
    const Rect size = windowed_size(start_.scale);
    return SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            FLAGS);
  }
  // Created over the whole desktop, so that it covers the screen even where no window
  // manager carries out the full-screen request.
  const SDL_Rect desk = desktop_bounds();
  return SDL_CreateWindow(TITLE, desk.x, desk.y, desk.w, desk.h,
                          FLAGS | SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A GPU renderer that can draw into textures; else the software renderer, with the picture
// scaled on the CPU.
bool SdlVideo::make_renderers() {
  // The software renderer's window pixels would go through an OpenGL texture under X11 (in
  // software again on llvmpipe): straight to the X server instead. SDL decides this once.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const x11_loss::RendererProbe probe;
  renderer_ = SDL_CreateRenderer(window_, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | VSYNC);
  cpu_ = !renderer_ || draws_in_software(renderer_);
  if (cpu_) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = software_renderer(window_);
    return renderer_ != nullptr;
  }
  scanout_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               SCREEN_W, SCAN_LINES);
  // Prescaled copies take the nearest pixel; without them the one scale is the smooth one.
  if (scanout_)
    SDL_SetTextureScaleMode(scanout_, SDL_RenderTargetSupported(renderer_) ? SDL_ScaleModeNearest
                                                                           : SDL_ScaleModeLinear);
  return scanout_ != nullptr;
}

void SdlVideo::open() {
  if (window_ || !available() || x11_loss::lost_now()) return;
  window_ = create_window();
  if (!window_) return;
  if (!make_renderers()) {
    release();
    return;
  }
  stale_ = true;
  fullscreen_ = start_.fullscreen;
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  // Drawing in a screensaver's window, the screen saving is the owner's business.
  if (!start_.x_window) SDL_DisableScreenSaver();
  SDL_StartTextInput();
}

void SdlVideo::close() {
  release();
  if (x11_loss::lost()) return;
  SDL_ShowCursor(SDL_ENABLE);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EnableScreenSaver();
}

void SdlVideo::release() {
  // Without its display SDL would wait for ever for the server to confirm the teardown: the
  // window is left for the end of the process to take.
  if (!x11_loss::lost()) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (scanout_) SDL_DestroyTexture(scanout_);
    if (window_pixels_) SDL_DestroyTexture(window_pixels_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  prescaled_ = scanout_ = window_pixels_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  prescaled_kx_ = prescaled_ky_ = 0;
}

void SdlVideo::toggle_fullscreen() {
  if (!window_ || start_.x_window) return;
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    const SDL_Rect desk = desktop_bounds();
    SDL_SetWindowPosition(window_, desk.x, desk.y);
    SDL_SetWindowSize(window_, desk.w, desk.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    const Rect size = windowed_size(start_.scale);
    SDL_SetWindowSize(window_, size.w, size.h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  stale_ = true;
}

// The integer-prescaled copy of the scanout, made again when the factors change; null when
// the renderer cannot draw into textures (the smooth scale then starts from the scanout).
SDL_Texture* SdlVideo::prescaled_target(int kx, int ky) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  if (prescaled_ && kx == prescaled_kx_ && ky == prescaled_ky_) return prescaled_;
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 SCREEN_W * kx, SCAN_LINES * ky);
  if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  prescaled_kx_ = kx;
  prescaled_ky_ = ky;
  return prescaled_;
}

void SdlVideo::present(const uint32_t* scanout, bool changed, bool every_refresh) {
  if (!window_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const bool hidden = SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED);
  const bool needed = changed || stale_ || ow != drawn_w_ || oh != drawn_h_;
  if (!every_refresh && (hidden || !needed)) return;
  if (cpu_) present_from_cpu(scanout, ow, oh);
  else present_on_gpu(scanout, ow, oh);
  SDL_RenderPresent(renderer_);
  stale_ = false;
  drawn_w_ = ow;
  drawn_h_ = oh;
}

// The scanout to a texture, its whole-factor prescale into another, one smooth scale of that
// into the letterbox.
void SdlVideo::present_on_gpu(const uint32_t* scanout, int ow, int oh) {
  SDL_UpdateTexture(scanout_, nullptr, scanout, SCREEN_W * sizeof(uint32_t));
  const Rect pic = letterbox_4_3(ow, oh);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  const int max_side = std::min(info.max_texture_width, info.max_texture_height);
  const int max_tex = max_side > 0 ? max_side : 4096;
  const Prescale k = prescale_for(pic, SCREEN_W, SCAN_LINES, max_tex);
  SDL_Texture* source = scanout_;
  if (SDL_Texture* big = prescaled_target(k.kx, k.ky)) {
    SDL_SetRenderTarget(renderer_, big);
    SDL_RenderCopy(renderer_, scanout_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    source = big;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{pic.x, pic.y, pic.w, pic.h};
  SDL_RenderCopy(renderer_, source, nullptr, &dst);
}

// The whole window scaled on the CPU into a texture of its size, copied 1:1.
void SdlVideo::present_from_cpu(const uint32_t* scanout, int ow, int oh) {
  if (!window_pixels_ || ow != scaler_.width() || oh != scaler_.height()) {
    if (window_pixels_) SDL_DestroyTexture(window_pixels_);
    // In the window's own format where that has the scanout's layout, so the copy to it is
    // a plain one.
    const Uint32 own = SDL_GetWindowPixelFormat(window_);
    const Uint32 format = own == SDL_PIXELFORMAT_ARGB8888 ? own : Uint32{SDL_PIXELFORMAT_RGB888};
    window_pixels_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, ow, oh);
    scaler_.resize(ow, oh);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (!window_pixels_ || SDL_LockTexture(window_pixels_, nullptr, &pixels, &pitch) != 0) return;
  scaler_.scale(scanout, static_cast<uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(window_pixels_);
  SDL_RenderCopy(renderer_, window_pixels_, nullptr, nullptr);
}

}  // namespace pc::desktop
