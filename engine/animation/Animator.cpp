/*
 * The playing clip is an index into playingSet plus a time in seconds. LateUpdate, SetBool,
 * SetTrigger and SetController run Sync, which restarts the clip state once it no longer fits the
 * controller. Bools select a base clip, a trigger overrides it through Play, and LateUpdate
 * advances the time and hands back to the base clip when a triggered clip ends. The clip getters
 * are const, so out of step they answer with the controller's base clip and restart nothing.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr const char* kLog = "ANIMATION";
constexpr double kTimeEpsilon = 1e-6;  // frame times summed in floats land a hair short of a clip's end
const std::string kNoName;

/// The parameter of that name in a list of (name, value) pairs, or null.
template <class List>
auto* FindParameter(List& list, std::string_view name) {
  for (auto& parameter : list) {
    if (parameter.first == name) return &parameter;
  }
  // The cast gives both returns one type, a pointer to const for a const list, which the deduced
  // return type needs.
  return static_cast<decltype(&list.front())>(nullptr);
}
}  // namespace

void Animator::Declare(Fields<Animator>& f) {
  f.Add("controller", &Animator::controller);
  f.Add("speed", &Animator::speed);
}

void Animator::Awake() { Sync(); }

void Animator::LateUpdate() {
  Sync();
  if (clip < 0) return;
  const AnimationClip& current = playingSet->clips[static_cast<std::size_t>(clip)];
  // A negative speed runs the clip backwards, and the clamp holds it at 0 instead of wrapping to
  // the end.
  clipTime = std::max(0.0, clipTime + static_cast<double>(Time::DeltaTime()) * static_cast<double>(speed));
  const auto length = static_cast<double>(current.length);
  // A looping clip never hands back. With length 2, a time of 2.5 wraps to 0.5; a length of 0 is
  // left unwrapped, as fmod by zero gives NaN.
  if (current.loop) {
    // Inside the clip fmod would give the time back unchanged: it is only worked out on a wrap.
    if (length > 0 && !(clipTime < length)) clipTime = std::fmod(clipTime, length);
    return;
  }
  // With length 1, a time of 0.9999995 already counts as the end and is then set to exactly 1.
  if (clipTime + kTimeEpsilon < length) return;
  clipTime = length;
  // A held clip keeps triggered set, so SetBool does not move it off its last frame; a clip
  // started by another trigger or a change of set does.
  if (triggered && !current.holdLastFrame) Play(BaseClip(playingSet), false);
}

bool Animator::GetBool(std::string_view name) const {
  const auto* parameter = FindParameter(bools, name);
  return parameter && parameter->second;
}

float Animator::GetFloat(std::string_view name) const {
  const auto* parameter = FindParameter(floats, name);
  return parameter ? parameter->second : 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const { return pendingTriggers.find(name) != pendingTriggers.end(); }

const AnimationClip* Animator::GetCurrentClip() const {
  const int index = CurrentIndex();
  return index < 0 ? nullptr : &controller.Get()->clips[static_cast<std::size_t>(index)];
}

const std::string& Animator::GetCurrentClipName() const {
  const AnimationClip* current = GetCurrentClip();
  return current ? current->name : kNoName;
}

float Animator::GetCurrentClipLength(int layer) const {
  if (layer != 0) {
    Log::WarningOnce("animator-layer:" + GetName(), kLog,
                     "[Animator] " + GetGameObject().GetPath() + " has layer 0 only; layer " + std::to_string(layer) +
                         " reads as no clip");
    return 0;
  }
  const AnimationClip* current = GetCurrentClip();
  return current ? current->length : 0.0f;
}

float Animator::GetNormalizedTime() const {
  const AnimationClip* current = GetCurrentClip();
  // Until Sync takes up a swapped controller, clipTime still belongs to the old set, so the
  // position reads as 0.
  if (!current || current->length <= 0 || controller.Get() != playingSet) return 0;
  return static_cast<float>(std::clamp(clipTime / static_cast<double>(current->length), 0.0, 1.0));
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* parameter = FindParameter(bools, name)) {
    if (parameter->second != value) ++boolChanges;
    parameter->second = value;
  } else {
    bools.emplace_back(std::string(name), value);
    ++boolChanges;
  }
  Sync();
  if (triggered) return;  // a clip started by a trigger finishes first
  const int selected = BaseClip(playingSet);
  // Play restarts from 0, so it is called only for a different clip; setting a bool that leaves
  // the selection alone does not disturb the one playing.
  if (selected != clip) Play(selected, false);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* parameter = FindParameter(floats, name)) {
    parameter->second = value;
  } else {
    floats.emplace_back(std::string(name), value);
  }
}

void Animator::SetTrigger(std::string_view name) {
  Engine* engine = Engine::TryCurrent();
  triggerLog.push_back(FiredTrigger{std::string(name), engine ? engine->GetTime().GetFrameCount() : 0});
  if (triggerLog.size() > TriggerLogSize) triggerLog.pop_front();
  pendingTriggers.emplace(name);
  Sync();
  // The trigger just set wins over older ones still waiting for a clip.
  const int index = playingSet ? playingSet->FindTriggerClip(name) : -1;
  if (index < 0) return;
  pendingTriggers.erase(pendingTriggers.find(name));
  Play(index, true);
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = pendingTriggers.find(name); it != pendingTriggers.end()) pendingTriggers.erase(it);
}

void Animator::SetController(AnimationSet* set) {
  controller.asset = set;
  Sync();
}

void Animator::Resync() {
  const AnimationSet* set = controller.Get();
  // This has to come before Play, which looks the clip up through playingSet.
  playingSet = set;
  if (set && !set->defaultClip.empty() && set->FindClip(set->defaultClip) < 0) {
    Log::WarningOnce("animation-default:" + set->GetAssetPath(), kLog,
                     "[Animator] the set " + set->GetAssetPath() + " has no clip \"" + set->defaultClip +
                         "\" to fall back on; its first clip stands in");
  }
  // The base clip starts first, so that a waiting trigger answered by the new set can then replace
  // it.
  Play(BaseClip(set), false);
  TakePendingTrigger();
}

void Animator::Play(int clipIndex, bool byTrigger) {
  clip = clipIndex;
  clipTime = 0;
  // A looping clip never reaches an end, so it is not marked as triggered; otherwise SetBool would
  // wait for a finish that does not come.
  triggered = byTrigger && clipIndex >= 0 && !playingSet->clips[static_cast<std::size_t>(clipIndex)].loop;
}

bool Animator::TakePendingTrigger() {
  if (!playingSet) return false;
  // Triggers are tried in name order, not in the order they were set. One is taken at most, and
  // the rest stay waiting.
  for (auto it = pendingTriggers.begin(); it != pendingTriggers.end(); ++it) {
    const int index = playingSet->FindTriggerClip(*it);
    if (index < 0) continue;
    pendingTriggers.erase(it);
    Play(index, true);
    return true;
  }
  return false;
}

int Animator::FindBaseClip(const AnimationSet* set) const {
  if (!set) return -1;
  int found = -1;
  // Clip order is the priority: if the bools of clips 1 and 3 are both true, 1 is selected.
  for (std::size_t i = 0; i < set->clips.size() && found < 0; ++i) {
    const std::string& parameter = set->clips[i].boolParameter;
    if (!parameter.empty() && GetBool(parameter)) found = static_cast<int>(i);
  }
  if (found < 0) found = set->DefaultClip();
  baseSet = set;
  baseChanges = boolChanges;
  baseClip = found;
  baseKnown = true;
  return found;
}

int Animator::CurrentIndex() const { return InSync() ? clip : BaseClip(controller.Get()); }

}  // namespace engine
