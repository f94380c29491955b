// A second place for a rectangle in a landscape window: the HUD is laid out for a portrait phone, and
// in a window wider than tall a few of its pieces (the stick, the fight button) move where they leave
// the middle of the view free.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class LandscapeLayout final : public Component {
 public:
  static constexpr const char* TypeName = "LandscapeLayout";
  static void Declare(Fields<LandscapeLayout>& f);

  /// Remembers the portrait place and takes the one the window wants.
  void Awake() override;
  /// Follows the window's shape: it may turn while the game runs.
  void Update() override;

  [[nodiscard]] static bool IsLandscape();
  /// Puts the rectangle in its portrait or landscape place.
  void Apply(bool landscape);

  glm::vec2 anchor{0.5f, 0.0f};    // landscape: both anchors and the pivot, fraction of the parent
  glm::vec2 position{0.0f};        // landscape: offset from the anchor, parent units
  glm::vec2 size{0.0f};            // landscape: size in units; 0 keeps the portrait size

 private:
  glm::vec2 portraitAnchorMin{0.5f};  // the place the content gives, restored in a portrait window
  glm::vec2 portraitAnchorMax{0.5f};
  glm::vec2 portraitPivot{0.5f};
  glm::vec2 portraitPosition{0.0f};
  glm::vec2 portraitSize{0.0f};
  int applied = -1;                   // the shape last applied: 0 portrait, 1 landscape, -1 none yet
};

}  // namespace engine
