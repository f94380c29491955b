// An interface effect that plays once each time it is shown: it grows from `startScale` to its own
// size while its pictures fade out, then stays invisible until it is shown again.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Graphic;
}

namespace critlets {

class BurstFX final : public Component {
 public:
  static constexpr const char* TypeName = "BurstFX";
  static void Declare(Fields<BurstFX>& f);

  void Awake() override;
  /// Starts over.
  void OnEnable() override;
  void Update() override;

  [[nodiscard]] bool IsPlaying() const { return elapsed < duration; }

  float duration = 0.8f;     // seconds the effect lasts
  float startScale = 0.4f;   // share of its size it starts at

 private:
  void Apply(float t);

  std::vector<Ref<Graphic>> graphics;   // its pictures and texts
  std::vector<float> alphas;            // their own opacity, which the effect fades from
  glm::vec3 size{1.0f};                 // its own scale
  float elapsed = 0;                    // seconds since shown
};

}  // namespace critlets
