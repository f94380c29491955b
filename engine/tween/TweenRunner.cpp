/*
 * Runs timed animations kept in two lists matched by index, one for the entries and one for their
 * callbacks. The Tween functions forward to the current engine's runner, whose start methods
 * append to both lists and return the new id as a handle. Tick advances the live entries, eases
 * their progress, hands the result to a Transform or a callback, and then drops dead entries. Ids
 * grow in list order, which the binary searches depend on.
 */
#include "engine/tween/TweenRunner.h"

#include <tweeny/tweeny.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

namespace {

/// The curve library's eased value of a tween from 0 to 1 at `progress`. Its one-segment tweens
/// count progress in whole thousandths of the segment first: the same steps are taken here, so the
/// curves are the library's to the last bit.
float Eased(Ease ease, float progress) {
  constexpr uint32_t kSegment = 1000;  // the library's duration of the curve, in its steps
  const float clipped = std::clamp(progress, 0.0f, 1.0f);
  // The product is cut, not rounded: progress 0.3339 gives 333 steps, so t becomes 0.333.
  const auto steps = static_cast<uint32_t>(static_cast<float>(static_cast<int>(kSegment)) -
                                           (static_cast<float>(kSegment) - clipped * static_cast<float>(kSegment)));
  const float t = std::min(1.0f, static_cast<float>(steps) / static_cast<float>(kSegment));
  using e = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return e::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return e::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return e::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return e::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return e::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return e::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return e::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return e::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return e::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return e::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return e::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return e::backOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return e::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return e::elasticOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

}  // namespace

TweenHandle TweenRunner::Add(const Entry& entry, std::function<void(float)> apply) {
  entries.push_back(entry);
  entries.back().id = nextId++;
  // A negative duration becomes 0. Such a tween still waits for the next Tick to finish, which
  // leaves time to attach a completion callback after starting it.
  entries.back().duration = std::max(0.0f, entry.duration);
  callbacks.push_back(Callbacks{std::move(apply), {}});
  return TweenHandle{entries.back().id};
}

TweenHandle TweenRunner::Start(Object& target, float duration, Ease ease, std::function<void(float)> apply) {
  Entry entry;
  entry.target = Ref<Object>(&target);
  entry.duration = duration;
  entry.ease = ease;
  entry.kind = TweenKind::Custom;
  return Add(entry, std::move(apply));
}

TweenHandle TweenRunner::Start(Transform& target, TweenKind kind, const glm::vec3& from, const glm::vec3& to,
                               float duration, Ease ease) {
  Entry entry;
  entry.target = Ref<Object>(&target);
  entry.from = from;
  entry.to = to;
  entry.duration = duration;
  entry.ease = ease;
  entry.kind = kind;
  return Add(entry, {});
}

TweenHandle TweenRunner::StartValue(Object& target, float from, float to, float duration, Ease ease,
                                    std::function<void(float)> onUpdate) {
  Entry entry;
  entry.target = Ref<Object>(&target);
  entry.from.x = from;
  entry.to.x = to;
  entry.duration = duration;
  entry.ease = ease;
  entry.kind = TweenKind::Value;
  return Add(entry, std::move(onUpdate));
}

std::ptrdiff_t TweenRunner::Find(uint64_t id) const {
  const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& entry, uint64_t wanted) { return entry.id < wanted; });
  if (it == entries.end() || it->id != id || it->dead) return -1;
  return it - entries.begin();
}

// Replaces an earlier callback. On a tween that has already finished or been killed nothing is
// stored, so the callback does not run.
void TweenRunner::SetOnComplete(TweenHandle handle, std::function<void()> onComplete) {
  const std::ptrdiff_t at = Find(handle.id);
  if (at >= 0) callbacks[static_cast<std::size_t>(at)].onComplete = std::move(onComplete);
}

bool TweenRunner::IsActive(TweenHandle handle) const { return Find(handle.id) >= 0; }

void TweenRunner::Apply(std::size_t index, float t) {
  const Entry& entry = entries[index];
  switch (entry.kind) {
    case TweenKind::Move:
    case TweenKind::MoveLocal:
    case TweenKind::Scale: {
      auto* transform = static_cast<Transform*>(entry.target.Get());
      if (!transform) return;
      // Back and elastic curves leave the range 0 to 1, and the unclamped form keeps that: from 0
      // to 10, a t of 1.1 gives 11.
      const glm::vec3 value = math::LerpUnclamped(entry.from, entry.to, t);
      if (entry.kind == TweenKind::Move) {
        transform->SetPosition(value);
      } else if (entry.kind == TweenKind::MoveLocal) {
        transform->SetLocalPosition(value);
      } else {
        transform->SetLocalScale(value);
      }
      return;
    }
    case TweenKind::Value:
      if (const auto& onUpdate = callbacks[index].apply) onUpdate(math::LerpUnclamped(entry.from.x, entry.to.x, t));
      return;
    case TweenKind::Custom:
      if (const auto& apply = callbacks[index].apply) apply(t);
      return;
  }
}

void TweenRunner::Kill(TweenHandle handle, bool complete) {
  const std::ptrdiff_t at = Find(handle.id);
  if (at < 0) return;
  const auto index = static_cast<std::size_t>(at);
  // Marked before any callback runs, so a callback that kills the same handle finds nothing and
  // cannot start the completion a second time.
  entries[index].dead = true;
  // Without `complete`, or once the target is gone, the tween ends silently: no last value and no
  // completion callback.
  if (!complete || !entries[index].target.Get()) return;
  Apply(index, 1.0f);
  // The callbacks may have added tweens: find this one's place again.
  const std::ptrdiff_t again = std::lower_bound(entries.begin(), entries.end(), handle.id,
                                                [](const Entry& entry, uint64_t wanted) { return entry.id < wanted; }) -
                               entries.begin();
  if (const std::function<void()> done = std::move(callbacks[static_cast<std::size_t>(again)].onComplete)) done();
}

// Ends the target's tweens without a last value or completion callback. They are marked rather
// than erased, so a callback can call this while Tick is walking the lists by index.
void TweenRunner::KillAll(const Object& target) {
  for (Entry& entry : entries) {
    if (entry.target.Get() == &target) entry.dead = true;
  }
}

void TweenRunner::Tick(float deltaTime) {
  // Taken once: a tween added by a callback during this loop lies past the count and first
  // advances in the next Tick.
  const std::size_t count = entries.size();
  bool anyDead = false;
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries[i];
    if (entry.dead) {
      anyDead = true;
      continue;
    }
    if (!entry.target.Get()) {
      entry.dead = anyDead = true;
      continue;
    }
    entry.elapsed += static_cast<double>(deltaTime);
    // The last bit of rounding of the frame steps must not cost a whole extra frame.
    const bool finished = entry.elapsed + 1e-6 >= static_cast<double>(entry.duration);
    // An example of the tolerance: three steps of 0.1f add up to 0.3000000045, just short of 0.3f,
    // which is stored as 0.3000000119, yet the tween finishes on the third. A duration of 0 counts
    // as finished at any step of 0 or more, so the division is not reached.
    const float eased =
        finished ? 1.0f : Eased(entry.ease, static_cast<float>(entry.elapsed / static_cast<double>(entry.duration)));
    // Set before the callbacks, so that inside them a finished tween's handle is already inactive
    // and killing it does nothing.
    if (finished) entry.dead = anyDead = true;
    Apply(i, eased);  // may add tweens (and move `entry`)
    if (finished && callbacks[i].onComplete) callbacks[i].onComplete();
  }
  // A tween that a callback kills after the loop has passed it may leave anyDead false. It then
  // stays in the list, ignored, until a later Tick.
  if (!anyDead) return;
  std::size_t kept = 0;
  // Live entries slide down in their old order, which keeps the ids sorted. If the second of three
  // is dead, the third moves to index 1 and both lists shrink to 2.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].dead) continue;
    if (kept != i) {
      entries[kept] = entries[i];
      callbacks[kept] = std::move(callbacks[i]);
    }
    ++kept;
  }
  entries.resize(kept);
  callbacks.resize(kept);
}

// A tween whose target is gone still counts until Tick marks it dead.
std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.dead; }));
}

namespace {
TweenRunner& Runner() { return Engine::Current().GetTweens(); }
}  // namespace

// The starting position is read once, here. An earlier Move on the same Transform is not stopped:
// while both are active both write in each Tick, and the one added later wins.
TweenHandle Tween::Move(Transform& target, const glm::vec3& worldTo, float duration, Ease ease) {
  return Runner().Start(target, TweenKind::Move, target.GetPosition(), worldTo, duration, ease);
}

TweenHandle Tween::MoveLocal(Transform& target, const glm::vec3& localTo, float duration, Ease ease) {
  return Runner().Start(target, TweenKind::MoveLocal, target.GetLocalPosition(), localTo, duration, ease);
}

TweenHandle Tween::Scale(Transform& target, const glm::vec3& localTo, float duration, Ease ease) {
  return Runner().Start(target, TweenKind::Scale, target.GetLocalScale(), localTo, duration, ease);
}

TweenHandle Tween::Value(Object& target, float from, float to, float duration, std::function<void(float)> onUpdate,
                         Ease ease) {
  return Runner().StartValue(target, from, to, duration, ease, std::move(onUpdate));
}

void Tween::OnComplete(TweenHandle handle, std::function<void()> onComplete) {
  Runner().SetOnComplete(handle, std::move(onComplete));
}
void Tween::Kill(TweenHandle handle, bool complete) { Runner().Kill(handle, complete); }
void Tween::KillAll(const Object& target) { Runner().KillAll(target); }
bool Tween::IsActive(TweenHandle handle) { return Runner().IsActive(handle); }

}  // namespace engine
