// A progress line on standard error ("frame N / TOTAL") for runs that take more than a few
// seconds: rewritten in place on a terminal, else one line every ten seconds.
#pragma once
#include <chrono>

class Progress {
 public:
  explicit Progress(long total);
  void update(long done);
  void finish(long done);

 private:
  using Clock = std::chrono::steady_clock;
  void show(long done);

  long total_;
  bool terminal_;
  Clock::time_point start_, last_shown_;
  bool shown_ = false;
};
