// Plays an animation set on layer 0, driven by bool, float and trigger parameters.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationSet.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

/// A trigger starts its clip at once; a clip that ends hands back to the clip the bools select (or
/// the default), unless it holds its last frame. Clip time advances in LateUpdate by frame time ×
/// `speed`, after every Update, routine and tween of the frame, so a clip started anywhere in a frame
/// has played that frame's time by its end. Parameters belong to the animator and survive a change of set.
class Animator final : public Component {
 public:
  static constexpr const char* TypeName = "Animator";
  static void Declare(Fields<Animator>& f);

  /// One SetTrigger call, for the front end and tests.
  struct FiredTrigger {
    std::string name;    // the trigger
    uint64_t frame = 0;  // Time::FrameCount() when it was set
  };
  static constexpr std::size_t TriggerLogSize = 256;  // the most recent triggers kept

  void Awake() override;
  void LateUpdate() override;

  [[nodiscard]] bool GetBool(std::string_view name) const;
  [[nodiscard]] float GetFloat(std::string_view name) const;
  /// Set and not yet taken by a clip: a trigger that no clip of the set answers waits for one that does.
  [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
  [[nodiscard]] AnimationSet* GetController() const { return controller.Get(); }
  /// The clip playing on layer 0; null without a controller or clips.
  [[nodiscard]] const AnimationClip* GetCurrentClip() const;
  /// Empty without a clip.
  [[nodiscard]] const std::string& GetCurrentClipName() const;
  /// Seconds; 0 without a clip. Only layer 0 exists.
  [[nodiscard]] float GetCurrentClipLength(int layer = 0) const;
  /// 0 to 1 through the current clip (within the current loop of a looping one); 1 on a held last frame.
  [[nodiscard]] float GetNormalizedTime() const;
  /// The log lives in the objects' pool: a trigger set every attack asks the heap for nothing.
  using TriggerLogList = std::deque<FiredTrigger, PoolAllocator<FiredTrigger>>;
  [[nodiscard]] const TriggerLogList& TriggerLog() const { return triggerLog; }

  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Swaps the set (a ride's, a skin's); the clip the parameters select in it starts from its beginning.
  void SetController(AnimationSet* set);

  AssetRef<AnimationSet> controller;  // the clips to play
  float speed = 1;                    // playback rate; 1 is as authored

 private:
  /// Follows a controller changed behind our back (content, copies) before anything else happens.
  void Sync() {
    if (!InSync()) Resync();
  }
  void Resync();
  void Play(int clipIndex, bool byTrigger);
  bool TakePendingTrigger();
  /// The clip the bools select in `set`, else its default.
  [[nodiscard]] int BaseClip(const AnimationSet* set) const {
    if (baseKnown && baseSet == set && baseChanges == boolChanges) return baseClip;
    return FindBaseClip(set);
  }
  [[nodiscard]] int FindBaseClip(const AnimationSet* set) const;
  /// The clip state still belongs to the controller.
  [[nodiscard]] bool InSync() const {
    const AnimationSet* set = controller.Get();
    if (set != playingSet) return false;
    if (!set) return true;
    return clip < 0 ? set->clips.empty() : static_cast<std::size_t>(clip) < set->clips.size();
  }
  /// The playing clip's index, as Sync would make it.
  [[nodiscard]] int CurrentIndex() const;

  // An animator has a parameter or two, set every frame: a list searched in turn beats a tree.
  std::vector<std::pair<std::string, bool>> bools;    // bool parameters set so far
  std::vector<std::pair<std::string, float>> floats;  // float parameters set so far
  std::set<std::string, std::less<>, PoolAllocator<std::string>> pendingTriggers;  // set and not taken by a clip
  TriggerLogList triggerLog;                          // newest last
  const AnimationSet* playingSet = nullptr;           // the set `clip` indexes
  int clip = -1;                                      // playing clip in playingSet, or -1
  double clipTime = 0;                                // seconds into the clip
  bool triggered = false;                             // the clip came from a trigger and hands back when it ends
  // BaseClip's last answer: the bools are set every frame, and mostly to what they were.
  uint64_t boolChanges = 0;                           // moves on whenever a bool changes
  mutable const AnimationSet* baseSet = nullptr;      // the set of the last answer
  mutable uint64_t baseChanges = 0;                   // boolChanges at the last answer
  mutable int baseClip = -1;                          // the last answer
  mutable bool baseKnown = false;
};

}  // namespace engine
