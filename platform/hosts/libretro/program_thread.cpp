/*
 * Hands a single turn back and forth between two threads. program_turn_, guarded by the mutex,
 * says whose turn it is; each side flips it, notifies and waits for it to flip back.
 */
#include "platform/hosts/libretro/program_thread.h"

namespace pc::libretro {

// The new thread waits first, so the body starts no earlier than resume(). It runs unlocked,
// because hand_over() takes the mutex itself.
ProgramThread::ProgramThread(std::function<void()> body)
    : thread_([this, body = std::move(body)] {
        {
          std::unique_lock lock(mutex_);
          wait_for_turn(lock);
        }
        body();
        const std::lock_guard lock(mutex_);
        ended_ = true;
        program_turn_ = false;
        turn_.notify_all();
      }) {}

ProgramThread::~ProgramThread() { thread_.join(); }

void ProgramThread::wait_for_turn(std::unique_lock<std::mutex>& lock) {
  // The predicate guards against spurious wake-ups.
  turn_.wait(lock, [this] { return program_turn_; });
}

bool ProgramThread::resume() {
  std::unique_lock lock(mutex_);
  if (ended_) return false;
  program_turn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return !program_turn_; });
  return !ended_;
}

void ProgramThread::hand_over() {
  std::unique_lock lock(mutex_);
  program_turn_ = false;
  turn_.notify_all();
  wait_for_turn(lock);
}

}  // namespace pc::libretro
