#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Fixed-step times are exact multiples of the step; this only absorbs the last bit of rounding.
constexpr double kTimeEpsilon = 1e-6;
constexpr std::size_t kChunk = 256;  // slots per block

bool Earlier(const auto& a, const auto& b) { return a.wake != b.wake ? a.wake < b.wake : a.seq < b.seq; }
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& engineTime) : time(engineTime), wheel(kWheel, kNoNode) {
  current = this;
  frameClock = &time.FrameCounter();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& chunk : chunks) {
    for (std::size_t i = 0; i < kChunk; ++i) {
      if (chunk[i].state) Release(chunk[i]);
    }
  }
  if (current == this) {
    current = nullptr;
    frameClock = nullptr;
  }
}

int64_t RoutineScheduler::TickOf(double seconds) {
  const double tick = std::floor(seconds * kTicksPerSecond);
  // Waits beyond any run (or not a number) sit in the furthest bucket and are checked as it comes round.
  return tick < 9e15 ? static_cast<int64_t>(tick) : static_cast<int64_t>(9e15);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine) return {};
  if (freeSlots.empty()) {
    chunks.push_back(std::make_unique<RoutineSlot[]>(kChunk));
    RoutineSlot* block = chunks.back().get();
    // Handed out from the front of the block first, so a burst walks memory in order.
    for (std::size_t i = kChunk; i-- > 0;) freeSlots.push_back(&block[i]);
  }
  RoutineSlot* slot = freeSlots.back();
  freeSlots.pop_back();
  Routine::Handle handle = routine.Release();
  RoutineState& state = handle.promise().own;
  handle.promise().state = &state;
  state.leaf = handle;
  state.slot = slot;
  slot->state = &state;
  slot->root = handle;
  slot->owner = owner;
  slot->serial = nextSerial++;
  slot->waitSeq = 0;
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
  Resume(state);
  return result;
}

void RoutineScheduler::ListForFrames(RoutineState& state) {
  state.inFrameList = true;
  state.listIndex = static_cast<uint32_t>(frameWaiters.size());
  frameWaiters.push_back(&state);
}

void RoutineScheduler::WaitSeconds(RoutineState& state, Routine::Handle leaf, double seconds) {
  state.leaf = leaf;
  state.wait = WaitKind::Seconds;
  state.suspendFrame = static_cast<uint32_t>(time.GetFrameCount());
  state.slot->waitSeq = ++waitCounter;
  Queue(Timer{time.GetNow() + seconds, state.slot->waitSeq, state.slot});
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
    if (!slot->state->cancelled) Cancel(*slot);
    slot = next;
  }
}

void RoutineScheduler::Cancel(RoutineSlot& slot) {
  slot.state->cancelled = true;
  // A routine stopping itself (or its owner) keeps running to its next wait, then goes.
  if (!slot.state->running) Release(slot);
}

void RoutineScheduler::Release(RoutineSlot& slot) {
  const RoutineState& state = *slot.state;
  if (state.inFrameList) frameWaiters[state.listIndex] = nullptr;
  if (slot.root) slot.root.destroy();  // the state with it, and awaited sub-routines
  slot.root = {};
  slot.state = nullptr;
  slot.waitSeq = 0;  // queued waits of this slot are stale from now on
  ++slot.serial;
  if (Component* owner = slot.owner) {
    if (slot.prevOfOwner) slot.prevOfOwner->nextOfOwner = slot.nextOfOwner;
    if (slot.nextOfOwner) slot.nextOfOwner->prevOfOwner = slot.prevOfOwner;
    if (owner->firstRoutine == &slot) owner->firstRoutine = slot.nextOfOwner;
    --owner->routineCount;
  }
  slot.owner = nullptr;
  slot.prevOfOwner = nullptr;
  slot.nextOfOwner = nullptr;
  --running;
  freeSlots.push_back(&slot);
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

void RoutineScheduler::Tick() {
  // Began waiting in this very frame: the frame count's low bits are the same (a wait of 2^32
  // frames is beyond any run).
  const auto frame = static_cast<uint32_t>(time.GetFrameCount());

  // Time waits that are over, earliest first. A wait begun in this frame (Seconds(0) from an
  // Update) is due but must not resume before the next frame.
  CollectDue(time.GetNow() + kTimeEpsilon);
  for (const Timer& timer : due) {
    RoutineSlot& slot = *timer.slot;
    if (slot.waitSeq != timer.seq) continue;  // stopped, or waiting anew, by a routine resumed before it
    RoutineState& state = *slot.state;
    if (state.suspendFrame == frame) {
      Queue(timer);  // a bucket already passed: looked at first in the next step
      continue;
    }
    Resume(state);
  }

  // Frame waits, walked in place: a routine that waits on frames again keeps its place.
  const std::size_t count = frameWaiters.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState* state = frameWaiters[i];
    if (!state) continue;  // ended: drop
    if (state->suspendFrame != frame) {
      bool isDue;
      switch (state->wait) {
        case WaitKind::NextFrame: isDue = true; break;
        case WaitKind::Frames: isDue = --state->framesLeft <= 0; break;
        case WaitKind::Until: isDue = !*state->until || (*state->until)(); break;
        default:  // now waiting on time
          state->inFrameList = false;
          continue;
      }
      if (isDue) {
        if (!Resume(*state)) continue;
        if (state->wait == WaitKind::Seconds) {
          state->inFrameList = false;
          continue;
        }
      }
    }
    if (kept != i) {
      state->listIndex = static_cast<uint32_t>(kept);
      frameWaiters[kept] = state;
    }
    ++kept;
  }
  // Routines that began waiting on frames during the walk were appended; close the gap.
  for (std::size_t i = count; i < frameWaiters.size(); ++i) {
    RoutineState* state = frameWaiters[i];
    if (!state) continue;
    state->listIndex = static_cast<uint32_t>(kept);
    frameWaiters[kept++] = state;
  }
  frameWaiters.resize(kept);
}

}  // namespace engine
