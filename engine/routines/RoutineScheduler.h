// Runs the routines of the engine: resumes each whose wait is over, once per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"

namespace engine {

/// Routines waiting on frames (or a condition) stay in one list walked each frame, in the order they
/// first waited so; routines waiting on time sit in a queue ordered by their end, so a long wait
/// costs nothing until it is due. Time waits due in a step resume first, earliest end first.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait; owner may be null for engine-owned routines.
  RoutineHandle Start(Component* owner, Routine routine);
  /// Stops a routine: gracefully at its next wait if it is running right now, else at once.
  void Stop(const RoutineHandle& handle);
  void StopAll(Component* owner);
  /// The routine step of a frame.
  void Tick();

  [[nodiscard]] std::size_t RunningCount() const { return running; }
  [[nodiscard]] const Time& GetTime() const { return time; }

  // Called by the waits.
  void WaitFrames(RoutineEntry& entry, Routine::Handle leaf, WaitKind kind) {
    entry.leaf = leaf;
    entry.wait = kind;
    entry.suspendFrame = time.GetFrameCount();
    if (!entry.inFrameList) ListForFrames(entry);  // a routine that keeps waiting on frames is listed once
  }
  void WaitSeconds(RoutineEntry& entry, Routine::Handle leaf, double seconds);

  /// The scheduler of the running engine (one engine runs at a time).
  static inline RoutineScheduler* current = nullptr;

 private:
  struct Listed {
    RoutineEntry* entry;
    uint32_t serial;  // the routine it was listed for; another one is stale
  };
  struct Timer {
    double wake;   // engine time of the wait's end
    uint64_t seq;  // the wait it was queued for; also the tie-break
    RoutineEntry* entry;
  };

  [[gnu::noinline]] void ListForFrames(RoutineEntry& entry);
  void Resume(RoutineEntry& entry) {
    entry.running = true;
    entry.leaf.resume();
    entry.running = false;
    if (entry.cancelled || entry.root.done()) Release(entry);
  }
  void Cancel(RoutineEntry& entry);
  void Release(RoutineEntry& entry);

  const Time& time;
  std::vector<std::unique_ptr<RoutineEntry[]>> chunks;  // entries in blocks: stable addresses, close together
  std::vector<RoutineEntry*> freeEntries;
  std::vector<Listed> frameWaiters;    // routines waiting on frames or a condition
  std::vector<Timer> timers;           // Seconds waits, a min-heap by (wake, seq)
  std::vector<Timer> deferred;         // due timers that began waiting in this very frame
  std::size_t running = 0;             // live routines
  uint64_t waitCounter = 0;
  uint32_t nextSerial = 1;
};

namespace detail {
inline RoutineEntry& EntryOf(Routine::Handle h) {
  RoutineEntry* entry = h.promise().entry;
  CRITLETS_ASSERT(entry != nullptr && RoutineScheduler::current != nullptr,
                  "a routine waited without being started; start it with StartRoutine");
  return *entry;
}
}  // namespace detail

inline void Seconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler::current->WaitSeconds(detail::EntryOf(h), h, static_cast<double>(seconds));
}
inline void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::current->WaitFrames(detail::EntryOf(h), h, WaitKind::NextFrame);
}
inline void Frames::await_suspend(Routine::Handle h) const {
  RoutineEntry& entry = detail::EntryOf(h);
  entry.framesLeft = count < 1 ? 1 : count;
  RoutineScheduler::current->WaitFrames(entry, h, WaitKind::Frames);
}
inline void Until::await_suspend(Routine::Handle h) const {
  RoutineEntry& entry = detail::EntryOf(h);
  entry.until = &predicate;
  RoutineScheduler::current->WaitFrames(entry, h, WaitKind::Until);
}

}  // namespace engine
