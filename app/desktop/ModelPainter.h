// Paints a model (an object tree of Looks) flat on the interface: a model placed on a screen canvas,
// and the pictures of species, which are painted from their form templates.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "app/desktop/Paint.h"
#include "engine/math/Color.h"

struct ImDrawList;

namespace engine {
class GameObject;
}

namespace app {

/// A model seen from the front without perspective, lit from the upper left: its visible faces and
/// outlines, far parts first, in view units (x right, y up).
struct ModelPicture {
  struct Face {
    std::vector<glm::vec2> points;      // convex, view units
    std::vector<engine::Color> colors;  // lit, per point
  };
  struct Line {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    engine::Color color;
    bool silhouette = true;             // a silhouette, else a crease between two faces
  };
  struct Part {
    std::vector<Face> faces;
    std::vector<Line> lines;
  };
  std::vector<Part> parts;              // back to front
  glm::vec2 low{0.0f};                  // bounds of every face
  glm::vec2 high{0.0f};

  [[nodiscard]] bool Empty() const { return parts.empty(); }
};

/// View space has x right, y up and z away from the viewer; the viewer looks along +z.
class ModelPainter {
 public:
  /// The shown Looks of `root` and the objects under it, with `toView` placing the root (its own
  /// transform is not used); every object below adds its local placement. `templates` takes a
  /// template's objects as shown whatever their scene (templates never run).
  [[nodiscard]] static ModelPicture Capture(const engine::GameObject& root, const glm::mat4& toView, bool templates);
  /// Draws a picture with `toScreen` taking view units to screen pixels (a 2D affine map), tinted.
  static void Draw(ImDrawList& list, const ModelPicture& picture, const glm::mat3& toScreen, const engine::Color& tint,
                   float lineWidth);

  /// The picture of a species' sprite id: "critlet/<form>" (its card, seen from three quarters) or
  /// "critlet-body/<form>" (its full body, from the front), painted from the template "critlets/<form>";
  /// null for any other id or a form the content lacks. Painted once per id.
  [[nodiscard]] const ModelPicture* SpeciesPicture(std::string_view spriteId);
  /// The picture of a skin or hat of the player: "skin/<name>" or "hat/<name>", painted from the player
  /// template's look of that name; null for any other id or a look the content lacks. Painted once per id.
  [[nodiscard]] const ModelPicture* PlayerLookPicture(std::string_view spriteId);
  /// Draws a species' picture fitted into the part (from, to) of a quad, tinted (black: a silhouette).
  static void DrawFitted(ImDrawList& list, const ModelPicture& picture, const Quad& quad, glm::vec2 from, glm::vec2 to,
                         const engine::Color& tint);

 private:
  std::map<std::string, ModelPicture, std::less<>> species;  // by sprite id (species, skins and hats)
  std::map<std::string, bool, std::less<>> missing;          // ids with no picture to paint
};

}  // namespace app
