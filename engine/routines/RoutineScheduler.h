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
/// first waited so; routines waiting on time sit in a wheel of buckets by their end, so a long wait
/// costs nothing until its bucket comes round. Time waits due in a step resume first, earliest end
/// first (the earlier wait first when two end together).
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
  static void WaitFrames(RoutineState& state, Routine::Handle leaf, WaitKind kind) {
    state.leaf = leaf;
    state.wait = kind;
    state.suspendFrame = static_cast<uint32_t>(*frameClock);
    if (!state.inFrameList) current->ListForFrames(state);  // a routine that keeps waiting on frames is listed once
  }
  void WaitSeconds(RoutineState& state, Routine::Handle leaf, double seconds);

  /// The scheduler of the running engine (one engine runs at a time), and its frame count.
  static inline RoutineScheduler* current = nullptr;
  static inline const uint64_t* frameClock = nullptr;

 private:
  struct Timer {
    double wake;        // engine time of the wait's end
    uint64_t seq;       // the wait it was queued for; also the tie-break
    RoutineSlot* slot;  // stale when its waitSeq moved on
  };
  /// A queued time wait, linked into its bucket; nodes are reused, so queueing allocates nothing
  /// once the most waits ever queued at once have been.
  struct TimerNode {
    Timer timer;
    uint32_t next;  // the bucket's next node, or kNoNode
  };
  static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
  /// Buckets of 1/120 s; a wheel of 2048 comes round every 17 s.
  static constexpr double kTicksPerSecond = 120.0;
  static constexpr std::size_t kWheel = 2048;

  [[gnu::noinline]] void ListForFrames(RoutineState& state);
  /// Resumes the routine; false when it ended (or was stopped) and its frame is gone.
  bool Resume(RoutineState& state) {
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (!state.cancelled) [[likely]] return true;
    Release(*state.slot);
    return false;
  }
  void Cancel(RoutineSlot& slot);
  void Release(RoutineSlot& slot);
  void Queue(const Timer& timer);
  /// Moves the due timers of a bucket into `due`, drops the stale ones, keeps the rest.
  void TakeDue(uint32_t& head, double now);
  /// Moves the timers due by `now` into `due`, in order.
  void CollectDue(double now);
  [[nodiscard]] static int64_t TickOf(double seconds);

  const Time& time;
  std::vector<std::unique_ptr<RoutineSlot[]>> chunks;  // slots in blocks: stable addresses
  std::vector<RoutineSlot*> freeSlots;
  std::vector<RoutineState*> frameWaiters;  // routines waiting on frames or a condition; null where one ended
  std::vector<TimerNode> nodes;             // every queued time wait, in buckets
  std::vector<uint32_t> freeNodes;          // nodes not in a bucket
  std::vector<uint32_t> wheel;              // first node of each bucket (Seconds waits by the bucket of their end)
  uint32_t early = kNoNode;                 // waits ending in a bucket already passed (zero or tiny ones)
  std::vector<Timer> due;                   // this step's due waits, sorted
  int64_t passedTick = -1;                  // buckets up to this one hold no due wait
  std::size_t running = 0;                  // live routines
  uint64_t waitCounter = 0;
  uint32_t nextSerial = 1;
};

namespace detail {
inline RoutineState& StateOf(Routine::Handle h) {
  RoutineState* state = h.promise().state;
  CRITLETS_ASSERT(state != nullptr && RoutineScheduler::current != nullptr,
                  "a routine waited without being started; start it with StartRoutine");
  return *state;
}
}  // namespace detail

inline void Seconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler::current->WaitSeconds(detail::StateOf(h), h, static_cast<double>(seconds));
}
inline void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineScheduler::WaitFrames(detail::StateOf(h), h, WaitKind::NextFrame);
}
inline void Frames::await_suspend(Routine::Handle h) const {
  RoutineState& state = detail::StateOf(h);
  state.framesLeft = count < 1 ? 1 : count;
  RoutineScheduler::WaitFrames(state, h, WaitKind::Frames);
}
inline void Until::await_suspend(Routine::Handle h) const {
  RoutineState& state = detail::StateOf(h);
  state.until = &predicate;
  RoutineScheduler::WaitFrames(state, h, WaitKind::Until);
}

}  // namespace engine
