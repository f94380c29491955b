// Tweens: move, scale and value changes over time with easing; each dies with its target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>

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

/// Steps every tween once per frame, after routines. Tweens added from a callback start next frame.
class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  /// A tween from 0 to 1 over `duration` seconds, eased; `apply` receives the eased progress.
  TweenHandle Start(Object& target, float duration, Ease ease, std::function<void(float)> apply);
  /// Called once when the tween reaches its end (not when it is killed or its target dies).
  void SetOnComplete(TweenHandle handle, std::function<void()> onComplete);
  [[nodiscard]] bool IsActive(TweenHandle handle) const;
  /// Stops a tween; with `complete` it jumps to its end and calls its completion first.
  void Kill(TweenHandle handle, bool complete = false);
  void KillAll(const Object& target);
  void Tick(float deltaTime);
  [[nodiscard]] std::size_t ActiveCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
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
