#pragma once

#include <coroutine>
#include <cstddef>
#include <utility>

#include "platform/engine/handle.hpp"
#include "platform/engine/pool.hpp"

namespace engine {

// Waits a routine can make: until the next frame, or for seconds of game time.
struct NextFrame {};
struct WaitSeconds {
  float seconds = 0;
};
inline NextFrame next_frame() {
  return {};
}
// A wait of 0 s (or less) means the same as next_frame().
inline WaitSeconds wait_seconds(float seconds) {
  return {seconds};
}

// A frame-by-frame resumable routine (a C++20 coroutine). Write it as a member function returning
// Routine that uses co_await next_frame() / co_await wait_seconds(t); start it with
// Behaviour::start_routine. The engine owns the coroutine from then on.
class Routine {
 public:
  struct promise_type {
    // The wait the routine is in: set when it suspends; the scheduler turns it into a due time
    // (arm) right after the resume returns, so suspending costs no look-up of the clock. The
    // promise is kept small, so that a simple routine's frame fits one cache line of the pool.
    bool wait_by_time = false;
    bool failed = false;  // it threw; the failure was logged where it happened
    float wait = 0;
    union {
      double resume_at = 0;             // game time, when waiting by time
      unsigned long long resume_frame;  // frame count, when waiting for a frame
    };

    void arm(double now, unsigned long long frame) {
      if (wait_by_time) {
        resume_at = now + static_cast<double>(wait);
      } else {
        resume_frame = frame + 1;
      }
    }
    bool due(double now, unsigned long long frame) const {
      return wait_by_time ? now >= resume_at : frame >= resume_frame;
    }

    // Frames come from the engine's pool, apart from the components.
    static void* operator new(std::size_t size) { return pool_allocate(size, PoolKind::Routines); }
    static void operator delete(void* block, std::size_t size) noexcept {
      pool_free(block, size, PoolKind::Routines);
    }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;

    // The wait goes straight into the promise: the awaiter itself holds nothing.
    std::suspend_always await_transform(NextFrame) noexcept {
      wait_by_time = false;
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) noexcept {
      wait_by_time = w.seconds > 0;
      wait = w.seconds;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace engine
