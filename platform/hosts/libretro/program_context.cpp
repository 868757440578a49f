/*
 * Runs the body on a mapped stack and switches between it and the caller with ucontext. resume()
 * and hand_over() are mirror images: each saves its own side and continues the other where it last
 * stopped. When the body returns, ended_ is set and uc_link leads back into resume(). In address
 * sanitizer builds each switch is also announced, since the sanitizer tracks the bounds of the
 * current stack.
 */
#include "platform/hosts/libretro/program_context.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRILU_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TRILU_ASAN 1
#endif
#ifdef TRILU_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace pc::libretro {

namespace {

// Mapped, not allocated: only the pages the program touches are ever backed.
constexpr size_t STACK_BYTES = size_t{16} << 20;

}  // namespace

ProgramContext::ProgramContext(std::function<void()> body) : body_(std::move(body)) {
  stack_ = mmap(nullptr, STACK_BYTES, PROT_READ | PROT_WRITE,
                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (stack_ == MAP_FAILED || getcontext(&program_) != 0) throw std::bad_alloc();
  program_.uc_stack.ss_sp = stack_;
  program_.uc_stack.ss_size = STACK_BYTES;
  // Where control goes when entry() returns; with a null link the thread would exit instead.
  program_.uc_link = &frontend_;
  // makecontext passes int arguments: the pointer goes in two halves.
  const auto self = reinterpret_cast<uintptr_t>(this);
  // For example, 0x7F1234567890 is passed as 0x34567890 and 0x7F12, and entry() joins them again.
  // The object must stay at this address, hence no copying.
  makecontext(&program_, reinterpret_cast<void (*)()>(entry), 2, unsigned(self),
              unsigned(self >> 32));
}

ProgramContext::~ProgramContext() { munmap(stack_, STACK_BYTES); }

void ProgramContext::entry(unsigned self_low, unsigned self_high) {
  auto* self = reinterpret_cast<ProgramContext*>(uintptr_t{self_low} | uintptr_t{self_high} << 32);
#ifdef TRILU_ASAN
  // The first switch arrives here and not behind a swapcontext, so entry() completes it and notes
  // the frontend's stack for the way back.
  __sanitizer_finish_switch_fiber(nullptr, &self->frontend_stack_, &self->frontend_stack_size_);
#endif
  try {
    self->body_();
  } catch (...) {  // nothing may unwind past the coroutine's first frame
  }
  self->ended_ = true;
#ifdef TRILU_ASAN
  // The null first argument says this stack will not be resumed, so the sanitizer can release its
  // fake frames.
  __sanitizer_start_switch_fiber(nullptr, self->frontend_stack_, self->frontend_stack_size_);
#endif
  // Returning continues at uc_link: the frontend, in resume().
}

void ProgramContext::switch_to(ucontext_t& from, const ucontext_t& to, bool to_program) {
#ifdef TRILU_ASAN
  void* fake = nullptr;
  if (to_program) __sanitizer_start_switch_fiber(&fake, stack_, STACK_BYTES);
  else __sanitizer_start_switch_fiber(&fake, frontend_stack_, frontend_stack_size_);
  // Returns only when another switch comes back to `from`; the lines after it then run on the
  // original stack again.
  swapcontext(&from, &to);
  if (to_program) __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
  else __sanitizer_finish_switch_fiber(fake, &frontend_stack_, &frontend_stack_size_);
#else
  (void)to_program;
  swapcontext(&from, &to);
#endif
}

bool ProgramContext::resume() {
  // A finished context has no point to continue from, so it must not be entered again.
  if (ended_) return false;
  switch_to(frontend_, program_, true);
  return !ended_;
}

void ProgramContext::hand_over() { switch_to(program_, frontend_, false); }

}  // namespace pc::libretro
