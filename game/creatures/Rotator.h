// Spins an object at a constant rate about its own axes.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Rotator final : public Component {
 public:
  static constexpr const char* TypeName = "Rotator";
  static void Declare(Fields<Rotator>& f);

  void Start() override;
  void Update() override;

  bool random = false;            // a random rate at start
  glm::vec3 direction{0.0f};      // degrees per second about the own X, Y and Z axes

 private:
  // The frame time rarely changes: the last frame's turn is kept rather than worked out every frame.
  bool turnKnown = false;
  glm::vec3 lastStep{0.0f};         // the last frame's turn in degrees
  glm::quat lastTurn{1, 0, 0, 0};   // and as a rotation
};

}  // namespace critlets
