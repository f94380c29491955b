#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Fixed-step times are exact multiples of the step; this only absorbs the last bit of rounding.
constexpr double kTimeEpsilon = 1e-6;
// The frame list is compacted once more than half of it (and more than this) is dropped entries.
constexpr std::size_t kCompactAbove = 32;

bool Earlier(const auto& a, const auto& b) { return a.wake != b.wake ? a.wake < b.wake : a.seq < b.seq; }
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& engineTime) : time(engineTime), wheel(kWheel, kNoNode) { current = this; }

RoutineScheduler::~RoutineScheduler() {
  for (auto& chunk : chunks) {
    for (std::size_t i = 0; i < kChunk; ++i) {
      if (chunk[i].root) Release(chunk[i]);
    }
  }
  if (current == this) current = nullptr;
}

int64_t RoutineScheduler::TickOf(double seconds) {
  const double tick = std::floor(seconds * kTicksPerSecond);
  // Waits beyond any run (or not a number) sit in the furthest bucket and are checked as it comes round.
  return tick < 9e15 ? static_cast<int64_t>(tick) : static_cast<int64_t>(9e15);
}

inline void RoutineScheduler::ResumeUnlisted(RoutineSlot& slot, std::coroutine_handle<> leaf) {
  RoutineWait wait(leaf, slot.index);
  // A routine started from inside another: the outer one is still running (a stop waits for its wait).
  OuterResume outer{detail::resuming, outerResumes};
  outerResumes = &outer;
  detail::resuming = &wait;
  wait.leaf.resume();
  detail::resuming = outer.wait;
  outerResumes = outer.outer;
  CRITLETS_ASSERT(wait.kind != WaitKind::None, "a routine awaited something other than a routine's wait");
  if (ReleaseIfDone(slot, wait)) return;
  if (!wait.OnFrames()) return;  // waits on time: queued by its wait
  slot.listed = true;
  if (walking) {
    slot.listIndex = kJoinerBit | static_cast<uint32_t>(walkJoiners.size());
    walkJoiners.push_back(wait);
  } else {
    slot.listIndex = static_cast<uint32_t>(frameWaits.size());
    frameWaits.push_back(wait);
    joinFrames.push_back(static_cast<uint32_t>(time.GetFrameCount()));
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine) return {};
  if (freeSlots.empty()) {
    const auto first = static_cast<uint32_t>(chunks.size() * kChunk);
    chunks.push_back(std::make_unique<RoutineSlot[]>(kChunk));
    RoutineSlot* block = chunks.back().get();
    // Handed out from the front of the block first, so a burst walks memory in order.
    for (std::size_t i = kChunk; i-- > 0;) {
      block[i].index = first + static_cast<uint32_t>(i);
      freeSlots.push_back(&block[i]);
    }
  }
  RoutineSlot* slot = freeSlots.back();
  freeSlots.pop_back();
  const Routine::Handle handle = routine.Release();
  slot->root = handle;
  slot->owner = owner;
  slot->serial = nextSerial++;
  slot->cancelled = false;
  slot->prevOfOwner = nullptr;
  slot->nextOfOwner = nullptr;
  if (owner) {
    slot->nextOfOwner = owner->firstRoutine;
    if (owner->firstRoutine) owner->firstRoutine->prevOfOwner = slot;
    owner->firstRoutine = slot;
    ++owner->routineCount;
  }
  ++running;
  const RoutineHandle result{slot, slot->serial};
  ResumeUnlisted(*slot, handle);
  return result;
}

void RoutineScheduler::WaitSeconds(RoutineWait& wait, std::coroutine_handle<> leaf, double seconds) {
  RoutineSlot& slot = SlotAt(wait.slot);
  wait.kind = WaitKind::Seconds;
  slot.leaf = leaf;
  slot.suspendFrame = static_cast<uint32_t>(time.GetFrameCount());
  slot.waitSeq = ++waitCounter;
  Queue(Timer{time.GetNow() + seconds, slot.waitSeq, &slot});
}

void RoutineScheduler::Queue(const Timer& timer) {
  uint32_t node;
  if (freeNodes.empty()) {
    node = static_cast<uint32_t>(nodes.size());
    nodes.push_back(TimerNode{timer, kNoNode});
  } else {
    node = freeNodes.back();
    freeNodes.pop_back();
    nodes[node].timer = timer;
  }
  const int64_t tick = TickOf(timer.wake);
  uint32_t& head = tick <= passedTick ? early : wheel[static_cast<std::size_t>(tick) % kWheel];
  nodes[node].next = head;
  head = node;
}

void RoutineScheduler::TakeDue(uint32_t& head, double now) {
  // Due ones out, stale ones dropped, the rest (a later round of the wheel) kept.
  uint32_t* link = &head;
  while (*link != kNoNode) {
    const uint32_t node = *link;
    const Timer& timer = nodes[node].timer;
    const bool stale = timer.slot->waitSeq != timer.seq;
    if (!stale && timer.wake > now) {
      link = &nodes[node].next;
      continue;
    }
    if (!stale) due.push_back(timer);
    *link = nodes[node].next;
    freeNodes.push_back(node);
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (handle.IsRunning()) Cancel(*handle.slot);
}

void RoutineScheduler::StopAll(Component* owner) {
  if (!owner) return;
  RoutineSlot* slot = owner->firstRoutine;
  while (slot) {
    RoutineSlot* next = slot->nextOfOwner;  // Release unlinks it
    if (!slot->cancelled) Cancel(*slot);
    slot = next;
  }
}

RoutineWait* RoutineScheduler::ResumeOf(const RoutineSlot& slot) const {
  if (detail::resuming && detail::resuming->slot == slot.index) return detail::resuming;
  for (const OuterResume* outer = outerResumes; outer; outer = outer->outer) {
    if (outer->wait && outer->wait->slot == slot.index) return outer->wait;
  }
  return nullptr;
}

void RoutineScheduler::Cancel(RoutineSlot& slot) {
  // A routine stopping itself (or its owner) keeps running to its next wait, then goes.
  if (RoutineWait* wait = ResumeOf(slot)) {
    slot.cancelled = true;
    wait->stopping = true;
    return;
  }
  Release(slot);
}

void RoutineScheduler::Drop(RoutineWait& wait) {
  wait.kind = WaitKind::None;
  wait.leaf = {};
}

bool RoutineScheduler::ReleaseIfDone(RoutineSlot& slot, const RoutineWait& wait) {
  if (wait.kind == WaitKind::Ended) {
    slot.root = {};  // its frame went as it ended
  } else if (!wait.stopping) {
    return false;
  }
  Release(slot);
  return true;
}

void RoutineScheduler::Release(RoutineSlot& slot) {
  slot.cancelled = true;  // a stop from the frames' destructors finds it gone
  if (slot.listed) {
    if (slot.listIndex & kJoinerBit) {
      Drop(walkJoiners[slot.listIndex & ~kJoinerBit]);
    } else {
      Drop(frameWaits[slot.listIndex]);
      ++droppedWaits;
    }
    slot.listed = false;
  }
  const std::coroutine_handle<> root = slot.root;
  slot.root = {};
  slot.waitSeq = 0;  // queued waits of this slot are stale from now on
  ++slot.serial;
  if (Component* owner = slot.owner) {
    if (slot.prevOfOwner) slot.prevOfOwner->nextOfOwner = slot.nextOfOwner;
    if (slot.nextOfOwner) slot.nextOfOwner->prevOfOwner = slot.prevOfOwner;
    if (owner->firstRoutine == &slot) owner->firstRoutine = slot.nextOfOwner;
    --owner->routineCount;
  }
  if (root) root.destroy();  // and the sub-routines it awaits
  --running;
  freeSlots.push_back(&slot);
}

void RoutineScheduler::Unlist(RoutineWait& wait) {
  detail::resuming = nullptr;  // what follows runs outside any routine
  RoutineSlot& slot = SlotAt(wait.slot);
  if (ReleaseIfDone(slot, wait)) return;  // drops the entry
  Drop(wait);  // now waits on time
  ++droppedWaits;
  slot.listed = false;
}

void RoutineScheduler::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < frameWaits.size(); ++i) {
    const RoutineWait& wait = frameWaits[i];
    if (wait.kind == WaitKind::None) continue;
    if (kept != i) {
      SlotAt(wait.slot).listIndex = static_cast<uint32_t>(kept);
      frameWaits[kept] = wait;
    }
    ++kept;
  }
  frameWaits.resize(kept);
  droppedWaits = 0;
}

void RoutineScheduler::CollectDue(double now) {
  due.clear();
  TakeDue(early, now);
  const int64_t nowTick = TickOf(now);
  if (nowTick - passedTick >= static_cast<int64_t>(kWheel)) {
    for (uint32_t& bucket : wheel) TakeDue(bucket, now);
  } else {
    for (int64_t tick = passedTick + 1; tick <= nowTick; ++tick) TakeDue(wheel[static_cast<std::size_t>(tick) % kWheel], now);
  }
  // The bucket of now may still hold waits that end later in it: looked at again next step.
  passedTick = std::max(passedTick, nowTick - 1);
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return Earlier(a, b); });
}

bool RoutineScheduler::Due(RoutineWait& wait) {
  switch (wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Frames: return --SlotAt(wait.slot).framesLeft <= 0;
    case WaitKind::Until: {
      detail::resuming = nullptr;  // the test runs outside any routine
      const std::function<bool()>& test = *SlotAt(wait.slot).until;
      if (test && !test()) return false;
      return wait.kind == WaitKind::Until;  // else the test stopped it
    }
    default: return false;  // dropped
  }
}

template <bool kTail>
void RoutineScheduler::WalkFrameWaits(std::size_t begin, std::size_t end, uint32_t frame) {
  RoutineWait* const waits = frameWaits.data();  // does not move while walked: joiners wait aside
  for (RoutineWait* wait = waits + begin; wait != waits + end; ++wait) {
    // Listed in this very frame: the frame count's low bits are the same (a wait of 2^32 frames is
    // beyond any run).
    if constexpr (kTail) {
      if (joinFrames[static_cast<std::size_t>(wait - waits) - settled] == frame) continue;
    }
    if (wait->kind != WaitKind::NextFrame) [[unlikely]] {
      // Most of the rest are dropped entries waiting for the compaction: passed without a call.
      if (wait->kind == WaitKind::None || !Due(*wait)) continue;
    }
    detail::resuming = wait;
    wait->leaf.resume();
    // Waiting on frames again keeps its place.
    if (!wait->OnFrames() || wait->stopping) [[unlikely]] Unlist(*wait);
  }
}

void RoutineScheduler::Tick() {
  CRITLETS_ASSERT(time.GetFrameCount() != walkedFrame, "the routine step runs once a frame");
  walkedFrame = time.GetFrameCount();
  const auto frame = static_cast<uint32_t>(walkedFrame);

  // Time waits that are over, earliest first. A wait begun in this frame (Seconds(0) from an
  // Update) is due but must not resume before the next frame.
  CollectDue(time.GetNow() + kTimeEpsilon);
  for (const Timer& timer : due) {
    RoutineSlot& slot = *timer.slot;
    if (slot.waitSeq != timer.seq) continue;  // stopped, or waiting anew, by a routine resumed before it
    if (slot.suspendFrame == frame) {
      Queue(timer);  // a bucket already passed: looked at first in the next step
      continue;
    }
    ResumeUnlisted(slot, slot.leaf);
  }

  // Frame waits, walked in place. Routines listed during the walk join at its end.
  walking = true;
  const std::size_t end = frameWaits.size();
  WalkFrameWaits<false>(0, settled, frame);
  WalkFrameWaits<true>(settled, end, frame);
  detail::resuming = nullptr;
  walking = false;
  for (const RoutineWait& wait : walkJoiners) {
    if (wait.kind == WaitKind::None) continue;  // stopped since
    SlotAt(wait.slot).listIndex = static_cast<uint32_t>(frameWaits.size());
    frameWaits.push_back(wait);
  }
  walkJoiners.clear();
  joinFrames.clear();
  if (droppedWaits > kCompactAbove && droppedWaits * 2 > frameWaits.size()) Compact();
  settled = frameWaits.size();
}

}  // namespace engine
