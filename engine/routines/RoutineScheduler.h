// Runs the routines of the engine: resumes each whose wait is over, once per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"

namespace engine {

/// Routines waiting on frames (or a condition) have an entry each in one list walked each frame, in
/// the order they first waited so; routines waiting on time sit in a wheel of buckets by their end, so
/// a long wait costs nothing until its bucket comes round. Time waits due in a step resume first,
/// earliest end first (the earlier wait first when two end together).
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
  void WaitSeconds(RoutineWait& wait, std::coroutine_handle<> leaf, double seconds);
  [[nodiscard]] RoutineSlot& SlotOf(const RoutineWait& wait) { return SlotAt(wait.slot); }

  /// The scheduler of the running engine (one engine runs at a time).
  static inline RoutineScheduler* current = nullptr;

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
  /// A resume that a routine started from inside another has set aside: the outer routine still runs.
  struct OuterResume {
    RoutineWait* wait;
    OuterResume* outer;
  };
  static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
  /// Buckets of 1/120 s; a wheel of 2048 comes round every 17 s.
  static constexpr double kTicksPerSecond = 120.0;
  static constexpr std::size_t kWheel = 2048;
  /// Marks a list index as one into `walkJoiners`.
  static constexpr uint32_t kJoinerBit = 0x80000000u;

  /// Runs a routine not in the frame list (just started, or its time is up) to its next wait, then
  /// lists it, forgets it or releases it by what that wait is.
  [[gnu::always_inline]] inline void ResumeUnlisted(RoutineSlot& slot, std::coroutine_handle<> leaf);
  /// Walks entries [begin, end) of the frame list; tail entries may have begun waiting this frame.
  /// Whether a listed wait is over (counting a frame off a Frames wait, testing an Until).
  bool Due(RoutineWait& wait);
  template <bool kTail>
  void WalkFrameWaits(std::size_t begin, std::size_t end, uint32_t frame);
  /// After its resume: an entry that ended, was stopped or waits on time leaves the list.
  [[gnu::noinline]] void Unlist(RoutineWait& wait);
  void Drop(RoutineWait& wait);
  /// The running resume of the slot's routine, or null when it is not running.
  [[nodiscard]] RoutineWait* ResumeOf(const RoutineSlot& slot) const;
  [[nodiscard]] RoutineSlot& SlotAt(uint32_t index) { return chunks[index / kChunk][index % kChunk]; }
  void Cancel(RoutineSlot& slot);
  void Release(RoutineSlot& slot);
  /// After a resume: releases a routine that ended or was stopped while it ran.
  bool ReleaseIfDone(RoutineSlot& slot, const RoutineWait& wait);
  void Compact();
  void Queue(const Timer& timer);
  /// Moves the due timers of a bucket into `due`, drops the stale ones, keeps the rest.
  void TakeDue(uint32_t& head, double now);
  /// Moves the timers due by `now` into `due`, in order.
  void CollectDue(double now);
  [[nodiscard]] static int64_t TickOf(double seconds);

  static constexpr std::size_t kChunk = 256;  // slots per block

  const Time& time;
  std::vector<std::unique_ptr<RoutineSlot[]>> chunks;  // slots in blocks: stable addresses
  std::vector<RoutineSlot*> freeSlots;
  // Routines waiting on frames or a condition. Entries up to `settled` were listed before the last
  // step, so they cannot have begun waiting in this frame; the later ones each have the frame they
  // were listed in, in `joinFrames`. Dropped entries stay (kind None) until compacted.
  std::vector<RoutineWait> frameWaits;
  std::vector<uint32_t> joinFrames;
  std::vector<RoutineWait> walkJoiners;   // listed while the list is walked (it must not move)
  std::size_t settled = 0;
  std::size_t droppedWaits = 0;           // dropped entries in frameWaits
  bool walking = false;
  OuterResume* outerResumes = nullptr;    // resumes set aside by routines started inside others
  std::vector<TimerNode> nodes;           // every queued time wait, in buckets
  std::vector<uint32_t> freeNodes;        // nodes not in a bucket
  std::vector<uint32_t> wheel;            // first node of each bucket (Seconds waits by the bucket of their end)
  uint32_t early = kNoNode;               // waits ending in a bucket already passed (zero or tiny ones)
  std::vector<Timer> due;                 // this step's due waits, sorted
  int64_t passedTick = -1;                // buckets up to this one hold no due wait
  uint64_t walkedFrame = ~uint64_t{0};    // frame of the last walk of the frame list
  std::size_t running = 0;                // live routines
  uint64_t waitCounter = 0;
  uint32_t nextSerial = 1;
};

namespace detail {
inline RoutineWait& Resuming() {
  CRITLETS_ASSERT(resuming != nullptr && RoutineScheduler::current != nullptr,
                  "a routine waited without being started; start it with StartRoutine");
  return *resuming;
}
}  // namespace detail

inline void Seconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler::current->WaitSeconds(detail::Resuming(), h, static_cast<double>(seconds));
}
inline void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait& wait = detail::Resuming();
  wait.leaf = h;
  wait.kind = WaitKind::NextFrame;
}
inline void Frames::await_suspend(Routine::Handle h) const {
  RoutineWait& wait = detail::Resuming();
  wait.leaf = h;
  wait.kind = WaitKind::Frames;
  RoutineScheduler::current->SlotOf(wait).framesLeft = count < 1 ? 1 : count;
}
inline void Until::await_suspend(Routine::Handle h) const {
  RoutineWait& wait = detail::Resuming();
  wait.leaf = h;
  wait.kind = WaitKind::Until;
  RoutineScheduler::current->SlotOf(wait).until = &predicate;
}

}  // namespace engine
