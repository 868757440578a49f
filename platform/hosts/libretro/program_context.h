// The program as a coroutine on a stack of its own, which takes turns with the frontend on
// the frontend's thread: resume() lets it run until it hands over (once per refresh, or
// while it waits for a key) or ends. No second thread: a turn costs no wake-up.
#pragma once
#include <ucontext.h>

#include <cstddef>
#include <functional>

namespace pc::libretro {

class ProgramContext {
 public:
  // The body starts at the first resume().
  explicit ProgramContext(std::function<void()> body);
  // A body that started must have ended: the owner makes the program end first.
  ~ProgramContext();
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  // Frontend: runs the program to its next hand_over() or its end; false once it has ended
  // (then nothing runs).
  bool resume();
  // Program: back to the frontend until the next resume().
  void hand_over();
  bool ended() const { return ended_; }

 private:
  static void entry(unsigned self_low, unsigned self_high);
  void switch_to(ucontext_t& from, const ucontext_t& to, bool to_program);

  std::function<void()> body_;
  void* stack_ = nullptr;
  ucontext_t frontend_{}, program_{};
  bool ended_ = false;
  // The frontend's stack, which only the address sanitizer's build is told about.
  [[maybe_unused]] const void* frontend_stack_ = nullptr;
  [[maybe_unused]] size_t frontend_stack_size_ = 0;
};

}  // namespace pc::libretro
