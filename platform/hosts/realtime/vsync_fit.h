// A robust straight line through the presenter's vsync stamps, stamp time against refresh
// number, over the last second. Each stamp is numbered by rounding from the line so far, so a
// missed refresh skips a number; stamps far off the line (a late wake-up) are left out of it.
// Used by the refresh lock (refresh_lock.h).
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace pc {

class VsyncFit {
 public:
  void add(int64_t stamp_ns);  // stamps in order

  bool ready() const { return ready_; }  // a line has been fitted
  double period_ns() const { return period_ns_; }
  // Where t lies on the line, in refreshes: whole numbers at the predicted stamps.
  double position(int64_t t_ns) const;
  // Of the stamps in the window: the share on the line, and their distance from it (RMS).
  double inlier_share() const { return inlier_share_; }
  double residual_rms_ns() const { return residual_rms_ns_; }
  // The spread of the stamps about the line: how early the earliest usually are, how late the
  // latest of the window was (ns, negative when early).
  double early_ns() const { return early_ns_; }
  double late_ns() const { return late_ns_; }

 private:
  struct Stamp {
    int64_t number;
    int64_t ns;
  };
  void start_numbering();
  void refit();
  bool fit_line(bool only_inliers, double limit_ns);
  void note_spread();
  double residual(const Stamp& s) const;

  std::vector<int64_t> first_;  // the first stamps, until a period can be guessed from them
  std::deque<Stamp> window_;
  bool ready_ = false;
  int64_t origin_number_ = 0;  // the line passes origin_ns_ + offset_ns_ at origin_number_
  int64_t origin_ns_ = 0;
  double offset_ns_ = 0;
  double period_ns_ = 0;
  double inlier_share_ = 0;
  double residual_rms_ns_ = 0;
  double early_ns_ = 0;
  double late_ns_ = 0;
};

}  // namespace pc
