// The SDL2 window that shows the 320x200 display: full screen or a resizable window at
// start, Alt+Enter from one to the other, the picture letterboxed to 4:3 in either. A GPU
// scales it; where the renderer draws in software (SDL's own, or OpenGL on llvmpipe), the
// CPU scales it once, straight to the window's size.
#pragma once
#include <cstdint>
#include <string>

#include "platform/hosts/desktop/window/cpu_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace pc::desktop {

// How the window starts (the launcher's --window, --fullscreen and --scale).
struct WindowStart {
  bool fullscreen = true;
  int scale = 0;  // the window is scale x (320x240); 0: the largest that fits the desktop
  // An X window of another program to draw in at its size (a screensaver's); 0: one's own.
  unsigned long x_window = 0;
};

class SdlVideo {
 public:
  explicit SdlVideo(WindowStart start = {}) : start_(start) {}
  ~SdlVideo();
  // A display can be opened (asked once; the answer is kept).
  bool available();
  // Why not, for the user, when it cannot.
  const std::string& fault() const { return fault_; }
  void open();
  void close();
  bool is_open() const { return window_ != nullptr; }
  void toggle_fullscreen();
  // Shows one refresh: 400 scan lines of 320 pixels, 0x00RRGGBB. Unless following the screen
  // (every refresh presented), a picture unchanged since the last one is drawn again only when
  // the window needs it (shown anew, resized, uncovered), and none while it is hidden.
  void present(const uint32_t* scanout, bool changed, bool every_refresh);
  // The window's content was lost or resized: the next picture is drawn in any case.
  void invalidate() { stale_ = true; }

 private:
  std::string open_display();
  void release();
  bool make_renderers();
  void present_on_gpu(const uint32_t* scanout, int ow, int oh);
  void present_from_cpu(const uint32_t* scanout, int ow, int oh);
  SDL_Texture* prescaled_target(int kx, int ky);
  SDL_Window* create_window();

  WindowStart start_;
  int tried_ = 0;  // 0 not asked, 1 available, -1 not available
  std::string fault_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* scanout_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;
  int prescaled_kx_ = 0, prescaled_ky_ = 0;
  bool cpu_ = false;  // a software renderer: scaled by scaler_ into window_pixels_
  SDL_Texture* window_pixels_ = nullptr;  // the window's size, drawn 1:1
  CpuScaler scaler_;
  bool stale_ = true;
  int drawn_w_ = 0, drawn_h_ = 0;
  bool fullscreen_ = true;
};

}  // namespace pc::desktop
