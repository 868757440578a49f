// Band-limited rendering of a level staircase: every step is spread over a windowed-sinc
// kernel, so a sample stream at `rate` carries nothing above the cut-off of that step's
// source. Emulated time maps to samples at `rate`, scaled by a speed the output may steer.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace pc::sound {

class StepRenderer {
 public:
  // Samples start at emulated time start_dots.
  StepRenderer(unsigned rate, uint64_t start_dots);
  // A change of the level by delta at emulated time t_dots (any order, not before the
  // samples already finished), filtered with the given cut-off (kept below rate / 2).
  void add_step(uint64_t t_dots, double delta, double cutoff_hz);
  // Appends the samples that no step at t_dots or later can change any more.
  void finish_to(uint64_t t_dots, std::vector<double>& out);
  // From t_dots on, one second of emulated time makes rate * speed samples. The mapping
  // stays continuous at t_dots; a speed of exactly 1 keeps it exact.
  void set_speed(uint64_t t_dots, double speed);
  unsigned rate() const { return rate_; }

 private:
  // A sample position: whole samples and the fraction of one, in 1 / (256 DOT_CLOCK_HZ).
  struct Position {
    int64_t index;
    uint64_t fraction;
  };
  Position position(uint64_t t_dots) const;
  double max_cutoff() const;  // the stop band ends at rate / 2
  const std::vector<double>& kernel(double cutoff_hz);

  unsigned rate_;
  int taps_;
  std::map<int, std::vector<double>> kernels_;  // PHASES rows of taps_ weights, by cut-off
  std::vector<double> pending_;                 // level changes of the samples from base_ on
  int64_t base_ = 0;
  double level_ = 0;
  // Emulated time to samples: from anchor_dots_ (at anchor_) on, step_ / 256 samples per
  // second of emulated time.
  uint64_t anchor_dots_ = 0;
  Position anchor_{0, 0};
  uint64_t step_ = 0;
};

}  // namespace pc::sound
