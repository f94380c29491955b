// World-space lines for the developer overlay, drawn anew every frame (grids, ray casts, paths).
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine {

struct DebugLine {
  glm::vec3 from{0.0f};  // world point
  glm::vec3 to{0.0f};    // world point
  Color color = kWhite;
};

/// Lines drawn during a frame are the ones the front end shows after that frame; the next frame starts
/// empty, so a component that wants a line kept draws it every frame.
class DebugLines final : public Component {
 public:
  static constexpr const char* TypeName = "DebugLines";
  static void Declare(Fields<DebugLines>& f);

  /// The lines drawn in the current frame (empty once a newer frame has begun).
  [[nodiscard]] const std::vector<DebugLine>& Lines() const;

  void DrawLine(const glm::vec3& from, const glm::vec3& to);
  void DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color);

  Color defaultColor = kWhite;  // colour of lines drawn without one
  bool frustumCulling = true;   // the front end may skip lines outside the view; off for long grid lines

 private:
  std::vector<DebugLine> lines;  // drawn in frame `linesFrame`
  uint64_t linesFrame = 0;       // frame the lines belong to
};

}  // namespace engine
