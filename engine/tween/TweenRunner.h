// Tweens: move, scale and value changes over time with easing; each dies with its target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Transform;

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack,
  OutBounce, OutElastic,
};

struct TweenHandle {
  uint64_t id = 0;  // 0: none
};

/// What a tween changes: the kinds the runner applies itself, and a callback for anything else.
enum class TweenKind : uint8_t { Move, MoveLocal, Scale, Value, Custom };

/// Steps every tween once per frame, after routines. Tweens added from a callback start next frame.
/// Tweens sit side by side in creation order: what a step reads (target, ends, time, easing) in one
/// array, the callbacks in another; moves and scales are applied without a callback.
class TweenRunner {
 public:
  TweenRunner() = default;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// A tween from 0 to 1 over `duration` seconds, eased; `apply` receives the eased progress.
  TweenHandle Start(Object& target, float duration, Ease ease, std::function<void(float)> apply);
  /// A tween of a transform from `from` to `to` (world position, local position or local scale).
  TweenHandle Start(Transform& target, TweenKind kind, const glm::vec3& from, const glm::vec3& to, float duration,
                    Ease ease);
  /// A float from `from` to `to`, each value handed to `onUpdate`.
  TweenHandle StartValue(Object& target, float from, float to, float duration, Ease ease,
                         std::function<void(float)> onUpdate);
  /// Called once when the tween reaches its end (not when it is killed or its target dies).
  void SetOnComplete(TweenHandle handle, std::function<void()> onComplete);
  [[nodiscard]] bool IsActive(TweenHandle handle) const;
  /// Stops a tween; with `complete` it jumps to its end and calls its completion first.
  void Kill(TweenHandle handle, bool complete = false);
  void KillAll(const Object& target);
  void Tick(float deltaTime);
  [[nodiscard]] std::size_t ActiveCount() const;

 private:
  struct Entry {
    uint64_t id = 0;                  // creation order: entries stay sorted by it
    Ref<Object> target;               // the tween dies with it
    glm::vec3 from{0.0f};             // Move, MoveLocal, Scale; Value in x
    glm::vec3 to{0.0f};
    double elapsed = 0;               // seconds; double so 60 steps of 1/60 make 1
    float duration = 0;               // seconds
    TweenKind kind = TweenKind::Custom;
    Ease ease = Ease::Linear;
    bool dead = false;
  };
  struct Callbacks {
    std::function<void(float)> apply;  // Value: the value; Custom: the eased progress
    std::function<void()> onComplete;
  };

  TweenHandle Add(const Entry& entry, std::function<void(float)> apply);
  /// The live tween with this id, or -1.
  [[nodiscard]] std::ptrdiff_t Find(uint64_t id) const;
  /// Sets the tween at eased progress `t` (the entry may move: callbacks can add tweens).
  void Apply(std::size_t index, float t);

  std::vector<Entry> entries;         // what a step reads, in creation order
  std::deque<Callbacks> callbacks;    // entries' callbacks, same places; they stay put while one runs
                                      // and adds tweens
  uint64_t nextId = 1;
};

/// The running engine's tweens, by what they change.
class Tween {
 public:
  static TweenHandle Move(Transform& target, const glm::vec3& worldTo, float duration, Ease ease = Ease::Linear);
  static TweenHandle MoveLocal(Transform& target, const glm::vec3& localTo, float duration, Ease ease = Ease::Linear);
  static TweenHandle Scale(Transform& target, const glm::vec3& localTo, float duration, Ease ease = Ease::Linear);
  /// A float from `from` to `to`; `onUpdate` gets each value. Dies with `target`.
  static TweenHandle Value(Object& target, float from, float to, float duration, std::function<void(float)> onUpdate,
                           Ease ease = Ease::Linear);
  static void OnComplete(TweenHandle handle, std::function<void()> onComplete);
  static void Kill(TweenHandle handle, bool complete = false);
  static void KillAll(const Object& target);
  [[nodiscard]] static bool IsActive(TweenHandle handle);
};

}  // namespace engine
