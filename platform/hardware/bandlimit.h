// Band-limited rendering of a level staircase: every step is spread over a windowed-sinc
// kernel, so a sample stream at `rate` carries nothing above the output filter's cut-off.
#pragma once
#include <cstdint>
#include <vector>

namespace pc::sound {

class StepRenderer {
 public:
  // Samples start at emulated time start_dots.
  StepRenderer(unsigned rate, double cutoff_hz, uint64_t start_dots);
  // A change of the level by delta at emulated time t_dots (any order, not before the
  // samples already finished).
  void add_step(uint64_t t_dots, double delta);
  // Appends the samples that no step at t_dots or later can change any more.
  void finish_to(uint64_t t_dots, std::vector<double>& out);
  unsigned rate() const { return rate_; }

 private:
  int64_t sample_index(uint64_t t_dots) const;
  unsigned rate_;
  int taps_;
  std::vector<double> kernel_;    // PHASES rows of taps_ weights, each row sums to 1
  std::vector<double> pending_;   // level changes of the samples from base_ on
  int64_t base_ = 0;
  double level_ = 0;
};

}  // namespace pc::sound
