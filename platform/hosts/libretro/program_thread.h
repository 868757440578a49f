// The program on a thread of its own that takes turns with the frontend's thread, as a
// coroutine would: resume() lets it run until it hands over (once per refresh, or while it
// waits for a key) or ends, and only one of the two threads runs at any time.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pc::libretro {

class ProgramThread {
 public:
  // The body starts at the first resume().
  explicit ProgramThread(std::function<void()> body);
  // The body must have ended: the owner makes the program end first.
  ~ProgramThread();
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  // Frontend thread: runs the program to its next hand_over() or its end; false once it has
  // ended (then nothing runs).
  bool resume();
  // Program thread: back to the frontend until the next resume().
  void hand_over();
  bool ended() const { return ended_; }

 private:
  void wait_for_turn(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable turn_;
  bool program_turn_ = false;
  bool ended_ = false;
  std::thread thread_;
};

}  // namespace pc::libretro
