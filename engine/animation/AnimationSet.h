// A set of animation clips that an Animator plays: what a creature's or a skin's controller holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"

namespace engine {

/// Data asset. The clip playing when no trigger runs is the first whose bool parameter is true, else
/// the default clip.
class AnimationSet : public DataAsset {
 public:
  static constexpr const char* TypeName = "AnimationSet";
  static void Declare(Fields<AnimationSet>& f);

  /// Index of the clip with that name, or -1.
  [[nodiscard]] int FindClip(std::string_view clipName) const;
  /// Index of the first clip that the trigger starts, or -1.
  [[nodiscard]] int FindTriggerClip(std::string_view trigger) const;
  /// Index of `defaultClip`, else of the first clip; -1 for an empty set.
  [[nodiscard]] int DefaultClip() const;

  std::vector<AnimationClip> clips;  // in content order
  std::string defaultClip;           // name of the clip to fall back on; empty: the first
};

}  // namespace engine
