// Routines: gameplay sequences on C++20 coroutines, stepped once per frame by the engine.
//
//   Routine CoinsSpawner::SpawnCor(int count) {
//     for (int i = 0; i < count; ++i) { ...; co_await Seconds(0.05f); }
//     co_await FollowAll();          // runs a sub-routine and waits for it
//   }
//   StartRoutine(SpawnCor(25));      // owned by this component
//
// A routine runs at once up to its first wait. It is never resumed in the frame in which it
// started waiting. Pass arguments by value: a routine outlives the call that created it.
// The waits are defined in RoutineScheduler.h, which Component.h includes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routines/FramePool.h"

namespace engine {

class Component;
class RoutineScheduler;

/// What a routine waits on. NextFrame, Frames and Until are the frame waits, which the frame list keeps.
enum class WaitKind : uint8_t { None, NextFrame, Frames, Until, Seconds, Ended };

/// What the scheduler knows of a routine while it resumes it, and of one listed with the frame waits
/// (the frame list's entries are these). Its waits write here as they suspend, so a resume reads and
/// writes one small record beside the frame, and the frame itself holds no scheduling state.
struct RoutineWait {
  std::coroutine_handle<> leaf;             // the innermost frame that is waiting: resumed on wake
  uint32_t slot = 0;                        // index of the scheduler's record of the routine
  WaitKind kind = WaitKind::None;           // None in the frame list: dropped
  bool stopping = false;                    // stopped while it ran: goes at its wait
  RoutineWait() = default;
  RoutineWait(std::coroutine_handle<> frame, uint32_t slotIndex) : leaf(frame), slot(slotIndex) {}
  [[nodiscard]] bool OnFrames() const { return static_cast<uint8_t>(kind) - 1u < 3u; }
};

/// The scheduler's lasting record of a started routine: what outlives its frame (handles name it)
/// and what only stops and the waits other than NextFrame need.
struct RoutineSlot {
  std::coroutine_handle<> root;       // the started routine's frame (owned); null while the slot is free
  std::coroutine_handle<> leaf;       // the innermost frame while it waits on time
  union {
    int framesLeft;                                  // Frames: frames still to wait
    const std::function<bool()>* until = nullptr;    // Until: the predicate, held by the waiting awaiter
  };
  Component* owner = nullptr;         // the component the routine belongs to
  RoutineSlot* prevOfOwner = nullptr; // the owner's routines, for stopping them all
  RoutineSlot* nextOfOwner = nullptr;
  uint64_t waitSeq = 0;               // names the current time wait; queued waits of another number are stale
  uint32_t serial = 0;                // tells a reused slot from the one a handle names
  uint32_t index = 0;                 // its place among the scheduler's slots
  uint32_t listIndex = 0;             // its entry in the frame list, while listed
  uint32_t suspendFrame = 0;          // frame in which its time wait began (low 32 bits)
  bool listed = false;                // has an entry in the frame list
  bool cancelled = false;             // stopped (one that was running goes at its next wait)
};

/// Names a started routine, for stopping it. Stale handles are harmless.
struct RoutineHandle {
  RoutineSlot* slot = nullptr;
  uint32_t serial = 0;
  [[nodiscard]] bool IsRunning() const { return slot && slot->serial == serial && slot->root && !slot->cancelled; }
  /// The component the routine belongs to while it runs; null otherwise.
  [[nodiscard]] Component* Owner() const { return IsRunning() ? slot->owner : nullptr; }
};

namespace detail {
/// The wait of the routine being resumed right now (its waits write it); null between resumes.
inline RoutineWait* resuming = nullptr;
}  // namespace detail

/// A routine's frame, owned until it is started (StartRoutine) or awaited (co_await std::move).
class [[nodiscard("a routine does nothing until it is started with StartRoutine or awaited")]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::coroutine_handle<> continuation;   // the routine awaiting this one, if any

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      std::coroutine_handle<> continuation;  // the awaiting routine; none for a started one
      // A started routine's frame goes as it ends; an awaited one's stays until its awaiter goes.
      bool await_ready() const noexcept { return !continuation; }
      std::coroutine_handle<> await_suspend(Handle) const noexcept { return continuation; }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept {
      if (!continuation) detail::resuming->kind = WaitKind::Ended;  // a started routine ran to its end
      return {continuation};
    }
    void return_void() noexcept {}
    // Nothing throws inside a frame; an exception escaping a routine is a bug.
    void unhandled_exception() noexcept { std::terminate(); }
    static void* operator new(std::size_t n) { return FramePool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { FramePool::Free(p, n); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = other.handle;
      other.handle = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  struct ChildAwaiter;
  /// `co_await Child()` runs the child inside this routine and resumes when it ends; stopping this
  /// routine stops the child. Only temporaries can be awaited: a routine runs once.
  ChildAwaiter operator co_await() && noexcept;

  [[nodiscard]] Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }
  [[nodiscard]] explicit operator bool() const { return static_cast<bool>(handle); }

 private:
  Handle handle;
};

struct Routine::ChildAwaiter {
  Routine child;  // owned: destroyed with the awaiting frame, which stops it
  bool await_ready() const noexcept { return !child.handle; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    child.handle.promise().continuation = parent;
    return child.handle;  // its waits are the awaiting routine's: they write the same RoutineWait
  }
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept { return ChildAwaiter{std::move(*this)}; }

/// Waits for a number of seconds of game time.
struct Seconds {
  explicit Seconds(float s) : seconds(s) {}  // spelled out: clang 14 builds the fuzz targets
  float seconds;  // may be 0: resumes next frame
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits a number of frames (at least one).
struct Frames {
  explicit Frames(int n) : count(n) {}
  int count;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds; it is tested once per frame, from the next frame on.
struct Until {
  explicit Until(std::function<bool()> test) : predicate(std::move(test)) {}
  std::function<bool()> predicate;  // stays here, in the waiting frame, until it resumes
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
