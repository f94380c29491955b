/*
 * Clip lookups scan in content order and answer with an index, or -1 for no match, so the first of
 * two clips sharing a name or trigger wins.
 */
#include "engine/animation/AnimationSet.h"

namespace engine {

void AnimationSet::Declare(Fields<AnimationSet>& f) {
  f.Add("clips", &AnimationSet::clips).Required();
  f.Add("defaultClip", &AnimationSet::defaultClip);
}

int AnimationSet::FindClip(std::string_view clipName) const {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == clipName) return static_cast<int>(i);
  }
  return -1;
}

int AnimationSet::FindTriggerClip(std::string_view trigger) const {
  // Clips without a trigger hold an empty string, which an empty name would otherwise match.
  if (trigger.empty()) return -1;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].trigger == trigger) return static_cast<int>(i);
  }
  return -1;
}

int AnimationSet::DefaultClip() const {
  if (clips.empty()) return -1;
  const int named = defaultClip.empty() ? -1 : FindClip(defaultClip);
  return named >= 0 ? named : 0;
}

}  // namespace engine
