#include "engine/tween/TweenRunner.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

namespace {

tweeny::tween<float> MakeCurve(Ease ease) {
  auto curve = tweeny::from(0.0f).to(1.0f).during(1000);
  switch (ease) {
    case Ease::Linear: curve.via(tweeny::easing::linear); break;
    case Ease::InQuad: curve.via(tweeny::easing::quadraticIn); break;
    case Ease::OutQuad: curve.via(tweeny::easing::quadraticOut); break;
    case Ease::InOutQuad: curve.via(tweeny::easing::quadraticInOut); break;
    case Ease::InCubic: curve.via(tweeny::easing::cubicIn); break;
    case Ease::OutCubic: curve.via(tweeny::easing::cubicOut); break;
    case Ease::InOutCubic: curve.via(tweeny::easing::cubicInOut); break;
    case Ease::InSine: curve.via(tweeny::easing::sinusoidalIn); break;
    case Ease::OutSine: curve.via(tweeny::easing::sinusoidalOut); break;
    case Ease::InOutSine: curve.via(tweeny::easing::sinusoidalInOut); break;
    case Ease::InBack: curve.via(tweeny::easing::backIn); break;
    case Ease::OutBack: curve.via(tweeny::easing::backOut); break;
    case Ease::OutBounce: curve.via(tweeny::easing::bounceOut); break;
    case Ease::OutElastic: curve.via(tweeny::easing::elasticOut); break;
  }
  return curve;
}

}  // namespace

struct TweenRunner::Impl {
  struct Entry {
    uint64_t id = 0;
    Ref<Object> target;                  // the tween dies with it
    tweeny::tween<float> curve;          // eased progress 0..1
    float duration = 0;                  // seconds
    double elapsed = 0;                  // seconds; double so 60 steps of 1/60 make 1
    std::function<void(float)> apply;    // receives the eased progress
    std::function<void()> onComplete;
    bool dead = false;
  };
  std::vector<std::unique_ptr<Entry>> entries;  // boxed: callbacks may add tweens while one runs
  uint64_t nextId = 1;

  Entry* Find(uint64_t id) {
    for (auto& entry : entries) {
      if (entry->id == id && !entry->dead) return entry.get();
    }
    return nullptr;
  }
};

TweenRunner::TweenRunner() : impl(std::make_unique<Impl>()) {}
TweenRunner::~TweenRunner() = default;

TweenHandle TweenRunner::Start(Object& target, float duration, Ease ease, std::function<void(float)> apply) {
  auto entry = std::make_unique<Impl::Entry>();
  entry->id = impl->nextId++;
  entry->target = Ref<Object>(&target);
  entry->curve = MakeCurve(ease);
  entry->duration = std::max(0.0f, duration);
  entry->apply = std::move(apply);
  const uint64_t id = entry->id;
  impl->entries.push_back(std::move(entry));
  return TweenHandle{id};
}

void TweenRunner::SetOnComplete(TweenHandle handle, std::function<void()> onComplete) {
  if (auto* entry = impl->Find(handle.id)) entry->onComplete = std::move(onComplete);
}

bool TweenRunner::IsActive(TweenHandle handle) const { return impl->Find(handle.id) != nullptr; }

void TweenRunner::Kill(TweenHandle handle, bool complete) {
  Impl::Entry* entry = impl->Find(handle.id);
  if (!entry) return;
  entry->dead = true;
  if (complete && entry->target.Get()) {
    if (entry->apply) entry->apply(1.0f);
    if (entry->onComplete) entry->onComplete();
  }
}

void TweenRunner::KillAll(const Object& target) {
  for (auto& entry : impl->entries) {
    if (entry->target.Get() == &target) entry->dead = true;
  }
}

void TweenRunner::Tick(float deltaTime) {
  const std::size_t count = impl->entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Impl::Entry& entry = *impl->entries[i];
    if (entry.dead) continue;
    if (!entry.target.Get()) {
      entry.dead = true;
      continue;
    }
    entry.elapsed += static_cast<double>(deltaTime);
    // The last bit of rounding of the frame steps must not cost a whole extra frame.
    const bool finished = entry.elapsed + 1e-6 >= static_cast<double>(entry.duration);
    const float progress = finished ? 1.0f : static_cast<float>(entry.elapsed / static_cast<double>(entry.duration));
    const float eased = finished ? 1.0f : entry.curve.seek(progress);
    if (finished) entry.dead = true;
    if (entry.apply) entry.apply(eased);
    if (finished && entry.onComplete) entry.onComplete();
  }
  std::erase_if(impl->entries, [](const auto& e) { return e->dead; });
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(impl->entries.begin(), impl->entries.end(), [](const auto& e) { return !e->dead; }));
}

namespace {
TweenRunner& Runner() { return Engine::Current().GetTweens(); }
}  // namespace

TweenHandle Tween::Move(Transform& target, const glm::vec3& worldTo, float duration, Ease ease) {
  const glm::vec3 from = target.GetPosition();
  Ref<Transform> ref(&target);
  return Runner().Start(target, duration, ease, [ref, from, worldTo](float t) {
    if (Transform* tr = ref.Get()) tr->SetPosition(math::LerpUnclamped(from, worldTo, t));
  });
}

TweenHandle Tween::MoveLocal(Transform& target, const glm::vec3& localTo, float duration, Ease ease) {
  const glm::vec3 from = target.GetLocalPosition();
  Ref<Transform> ref(&target);
  return Runner().Start(target, duration, ease, [ref, from, localTo](float t) {
    if (Transform* tr = ref.Get()) tr->SetLocalPosition(math::LerpUnclamped(from, localTo, t));
  });
}

TweenHandle Tween::Scale(Transform& target, const glm::vec3& localTo, float duration, Ease ease) {
  const glm::vec3 from = target.GetLocalScale();
  Ref<Transform> ref(&target);
  return Runner().Start(target, duration, ease, [ref, from, localTo](float t) {
    if (Transform* tr = ref.Get()) tr->SetLocalScale(math::LerpUnclamped(from, localTo, t));
  });
}

TweenHandle Tween::Value(Object& target, float from, float to, float duration, std::function<void(float)> onUpdate,
                         Ease ease) {
  return Runner().Start(target, duration, ease, [from, to, onUpdate = std::move(onUpdate)](float t) {
    if (onUpdate) onUpdate(math::LerpUnclamped(from, to, t));
  });
}

void Tween::OnComplete(TweenHandle handle, std::function<void()> onComplete) {
  Runner().SetOnComplete(handle, std::move(onComplete));
}
void Tween::Kill(TweenHandle handle, bool complete) { Runner().Kill(handle, complete); }
void Tween::KillAll(const Object& target) { Runner().KillAll(target); }
bool Tween::IsActive(TweenHandle handle) { return Runner().IsActive(handle); }

}  // namespace engine
