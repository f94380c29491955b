// The layout tools' view: the main camera flies over the layout. W, A, S, D or the arrows move it, the
// wheel brings it nearer or farther, the middle button drags the map.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

struct MeshBounds;

class EditorCamera final : public Component {
 public:
  static constexpr const char* TypeName = "EditorCamera";
  static void Declare(Fields<EditorCamera>& f);

  void LateUpdate() override;

  /// Looks at the middle of `area` from far enough to see all of it, keeping the camera's pitch.
  void Frame(const MeshBounds& area);

  float panSpeed = 1.2f;      // screen heights a second, whatever the distance
  float zoomStep = 0.12f;     // share of the distance a wheel notch covers
  float minDistance = 8.0f;   // units from the ground point looked at
  float maxDistance = 160.0f;

 private:
  /// The ground point at the middle of the view.
  [[nodiscard]] glm::vec3 Focus() const;
};

}  // namespace critlets
