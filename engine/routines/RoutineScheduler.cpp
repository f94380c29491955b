#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Fixed-step times are exact multiples of the step; this only absorbs the last bit of rounding.
constexpr double kTimeEpsilon = 1e-6;

struct LaterTimer {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
  }
};
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& engineTime) : time(engineTime) { current = this; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& chunk : chunks) {
    for (std::size_t i = 0; i < 256; ++i) {
      if (chunk[i].inUse) Release(chunk[i]);
    }
  }
  if (current == this) current = nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine) return {};
  if (freeEntries.empty()) {
    constexpr std::size_t kChunk = 256;
    chunks.push_back(std::make_unique<RoutineEntry[]>(kChunk));
    RoutineEntry* block = chunks.back().get();
    // Handed out from the front of the block first, so a burst walks memory in order.
    for (std::size_t i = kChunk; i-- > 0;) freeEntries.push_back(&block[i]);
  }
  RoutineEntry* entry = freeEntries.back();
  freeEntries.pop_back();
  Routine::Handle handle = routine.Release();
  handle.promise().entry = entry;
  entry->root = handle;
  entry->leaf = handle;
  entry->owner = owner;
  entry->serial = nextSerial++;
  entry->wait = WaitKind::None;
  entry->waitSeq = 0;
  entry->running = false;
  entry->cancelled = false;
  entry->inUse = true;
  entry->inFrameList = false;
  entry->prevOfOwner = nullptr;
  entry->nextOfOwner = nullptr;
  if (owner) {
    entry->nextOfOwner = owner->firstRoutine;
    if (owner->firstRoutine) owner->firstRoutine->prevOfOwner = entry;
    owner->firstRoutine = entry;
    ++owner->routineCount;
  }
  ++running;
  RoutineHandle result{entry, entry->serial};
  Resume(*entry);
  return result;
}

void RoutineScheduler::ListForFrames(RoutineEntry& entry) {
  entry.inFrameList = true;
  frameWaiters.push_back(Listed{&entry, entry.serial});
}

void RoutineScheduler::WaitSeconds(RoutineEntry& entry, Routine::Handle leaf, double seconds) {
  entry.leaf = leaf;
  entry.wait = WaitKind::Seconds;
  entry.suspendFrame = time.GetFrameCount();
  entry.waitSeq = ++waitCounter;
  timers.push_back(Timer{time.GetNow() + seconds, entry.waitSeq, &entry});
  std::push_heap(timers.begin(), timers.end(), LaterTimer{});
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (handle.IsRunning()) Cancel(*handle.entry);
}

void RoutineScheduler::StopAll(Component* owner) {
  if (!owner) return;
  RoutineEntry* entry = owner->firstRoutine;
  while (entry) {
    RoutineEntry* next = entry->nextOfOwner;  // Release unlinks entry
    if (!entry->cancelled) Cancel(*entry);
    entry = next;
  }
}

void RoutineScheduler::Cancel(RoutineEntry& entry) {
  entry.cancelled = true;
  // A routine stopping itself (or its owner) keeps running to its next wait, then goes.
  if (!entry.running) Release(entry);
}

void RoutineScheduler::Release(RoutineEntry& entry) {
  if (entry.root) entry.root.destroy();  // destroys awaited sub-routines with it
  entry.root = {};
  entry.leaf = {};
  entry.until = nullptr;
  entry.cancelled = true;
  entry.inUse = false;
  entry.inFrameList = false;
  entry.waitSeq = 0;  // queued waits of this entry are stale from now on
  ++entry.serial;
  if (Component* owner = entry.owner) {
    if (entry.prevOfOwner) entry.prevOfOwner->nextOfOwner = entry.nextOfOwner;
    if (entry.nextOfOwner) entry.nextOfOwner->prevOfOwner = entry.prevOfOwner;
    if (owner->firstRoutine == &entry) owner->firstRoutine = entry.nextOfOwner;
    --owner->routineCount;
  }
  entry.owner = nullptr;
  entry.prevOfOwner = nullptr;
  entry.nextOfOwner = nullptr;
  --running;
  freeEntries.push_back(&entry);
}

void RoutineScheduler::Tick() {
  const uint64_t frame = time.GetFrameCount();
  const double now = time.GetNow() + kTimeEpsilon;

  // Time waits that are over, earliest first. A wait begun in this frame (Seconds(0) from an
  // Update) is due but must not resume before the next frame.
  while (!timers.empty() && timers.front().wake <= now) {
    std::pop_heap(timers.begin(), timers.end(), LaterTimer{});
    const Timer timer = timers.back();
    timers.pop_back();
    RoutineEntry& entry = *timer.entry;
    if (entry.waitSeq != timer.seq || entry.cancelled) continue;
    if (entry.suspendFrame >= frame) {
      deferred.push_back(timer);
      continue;
    }
    Resume(entry);
  }
  for (const Timer& timer : deferred) {
    timers.push_back(timer);
    std::push_heap(timers.begin(), timers.end(), LaterTimer{});
  }
  deferred.clear();

  // Frame waits, walked in place: a routine that waits on frames again keeps its place.
  const std::size_t count = frameWaiters.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Listed listed = frameWaiters[i];
    RoutineEntry& entry = *listed.entry;
    if (entry.serial != listed.serial || entry.cancelled) continue;  // ended: drop
    if (entry.suspendFrame < frame) {
      bool due;
      switch (entry.wait) {
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::Frames: due = --entry.framesLeft <= 0; break;
        case WaitKind::Until: due = !*entry.until || (*entry.until)(); break;
        default:  // now waiting on time
          entry.inFrameList = false;
          continue;
      }
      if (due) {
        Resume(entry);
        if (entry.serial != listed.serial || entry.cancelled) continue;
        if (entry.wait == WaitKind::Seconds) {
          entry.inFrameList = false;
          continue;
        }
      }
    }
    frameWaiters[kept++] = listed;
  }
  // Routines that began waiting on frames during the walk were appended; close the gap.
  for (std::size_t i = count; i < frameWaiters.size(); ++i) frameWaiters[kept++] = frameWaiters[i];
  frameWaiters.resize(kept);
}

}  // namespace engine
