// Spins an object at a constant rate about its own axes.
#pragma once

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
};

}  // namespace critlets
