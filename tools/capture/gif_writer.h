// An animated GIF of what the display shows: 640x480 frames, each with its own palette, shown
// for as long as the real display shows them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/capture/gif_palette.h"
#include "tools/capture/output_file.h"

class GifWriter {
 public:
  GifWriter();
  // Creates the file and writes its header; false (see error()) when it cannot.
  bool open(const std::string& path);
  // Whether a picture from t_dots on would be shown (pictures come at most 50 a second).
  bool wants(uint64_t t_dots) const;
  // A 640x480 RGB picture, shown from t_dots (emulated time since the animation began) on.
  void add_frame(const std::vector<uint8_t>& rgb, uint64_t t_dots);
  // Shows the last picture until end_dots and closes the file; false if writing failed.
  bool finish(uint64_t end_dots);
  // Puts the finished file under its name.
  bool commit() { return file_.commit(); }
  bool ok() const { return file_.ok(); }
  const std::string& error() const { return file_.error(); }

 private:
  struct Rect {
    int x, y, w, h;
  };
  struct Pending {
    uint64_t start_cs;
    Rect rect;
    IndexedImage image;  // the rectangle's pixels only
  };
  void write_header();
  void write_image(const Pending& p, uint64_t delay_cs);
  void flush_pending(uint64_t end_cs);
  std::optional<Rect> changed_rect(const IndexedImage& img) const;

  OutputFile file_;
  std::vector<uint32_t> canvas_;    // what the animation shows so far
  std::optional<Pending> pending_;  // written once its duration is known
};
