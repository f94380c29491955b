// Draws the world as the main camera sees it: every shown Look as a shaded shape, far to near.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/desktop/Projection.h"
#include "app/desktop/ShapeMesh.h"
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"

struct ImDrawList;

namespace engine {
class GameObject;
class Look;
}  // namespace engine

namespace app {

class TextPainter;

struct WorldDrawOptions {
  uint32_t layerMask = engine::layers::kAll;  // layers drawn (the overlay can hide some)
  bool standIns = true;      // objects without a Look drawn from their ground and solid colliders
  bool triggers = true;      // trigger volumes as faint shapes (the desktop: while the overlay shows)
  bool debugLines = true;    // DebugLines components' lines (the desktop: while the overlay shows)
};

struct WorldDrawStats {
  int shapes = 0;   // parts drawn
  int faces = 0;    // polygons drawn
};

/// Painter's order in two passes. Flat shapes (the ground: islands, zones, paths) go first, by sorting
/// order, then from the lowest top up, then far to near; upright shapes follow by sorting order, then far
/// to near. Closed shapes are convex, so drawing the faces that face the camera needs no further sort.
/// Labels and icons go last so that they stay readable.
class WorldRenderer {
 public:
  explicit WorldRenderer(TextPainter& painter) : text(painter) {}

  /// The background and the world; without a main camera only the background and a notice.
  WorldDrawStats Draw(ImDrawList& list, glm::vec2 viewport, const WorldDrawOptions& options);

 private:
  struct Part {
    ShapeMesh mesh;                      // shape units, around the shape's centre
    glm::vec3 position{0.0f};            // object's world position
    glm::quat rotation{1, 0, 0, 0};      // object's world rotation
    glm::vec3 scale{1.0f};               // object's lossy scale
    glm::vec3 centre{0.0f};              // shape centre in the object's space, before scale
    engine::Color color;                 // lit by the sun
    engine::Color outline;               // silhouette line
    bool flat = false;                   // drawn in the ground pass
    bool faint = false;                  // a trigger: see-through, outline only
    int sortingOrder = 0;                // from the Look
    float depth = 0;                     // view depth of the centre
    float top = 0;                       // world height of the top
    int shadow = -1;                     // index in shadows, drawn just before the part
    bool overlay = false;                // carried by the camera: drawn over the world
    engine::Color highlight{0, 0, 0, 0}; // an outline highlight around it, drawn last; alpha 0: none
    float highlightWidth = 0;            // pixels
  };
  /// A part's corners in view space and which of its faces look at the camera.
  struct Projected {
    std::vector<glm::vec3> view;
    std::vector<char> front;
  };
  struct Shadow {
    glm::vec3 centre{0.0f};              // world point on the ground
    float radius = 0;                    // world units
  };
  struct Marker {
    glm::vec3 anchor{0.0f};              // world point above the shape
    std::string label;                   // empty: none
    engine::Color labelColor;            // text colour
    float labelSize = 0;                 // world units
    engine::SpriteId icon;               // unset: none
    float iconSize = 0;                  // world units
    float depth = 0;                     // view depth of the anchor
  };
  struct Lighting {
    glm::vec3 towardsLight{0.4f, 0.8f, -0.45f};  // unit, from surfaces to the sun
    engine::Color color{1, 1, 1, 1};             // the sun's colour
    float intensity = 1;                         // the sun's strength
    engine::Color fog{0.55f, 0.78f, 0.92f, 1};   // far shapes fade towards the background
    bool shadows = true;                         // the sun casts them (a test aid turns them off)
  };

  void Collect(const WorldDrawOptions& options);
  /// Marks the parts from `first` on as the object's: over the world when the camera carries it,
  /// and highlighted when it or a parent has a shown outline.
  void MarkParts(std::size_t first, const engine::GameObject& object, const engine::GameObject* cameraObject,
                 bool anyOutline);
  void AddLook(const engine::Look& look);
  void AddStandIn(engine::GameObject& object, bool triggers);
  Part& AddPart(ShapeMesh mesh, const engine::GameObject& object, glm::vec3 centre, const engine::Color& color,
                const engine::Color& outline);
  [[nodiscard]] int SegmentsFor(const engine::GameObject& object, glm::vec3 centre, float radius, int low,
                                int high) const;
  void DrawShadow(ImDrawList& list, const Shadow& shadow) const;
  void DrawPart(ImDrawList& list, const Part& part, WorldDrawStats& stats) const;
  [[nodiscard]] Projected Project(const Part& part) const;
  void DrawEdges(ImDrawList& list, const Part& part, const Projected& projected, unsigned int silhouette,
                 unsigned int crease, float width) const;
  void DrawMarker(ImDrawList& list, const Marker& marker) const;
  void DrawDebugLines(ImDrawList& list) const;
  [[nodiscard]] engine::Color Lit(const engine::Color& base, glm::vec3 normal, float depth) const;
  void DrawLine(ImDrawList& list, glm::vec3 from, glm::vec3 to, unsigned int color, float width) const;

  TextPainter& text;                     // owned by the renderer
  std::optional<Projection> projection;  // this frame's camera
  Lighting lighting;                     // this frame's sun
  std::vector<Part> parts;               // this frame's
  std::vector<Shadow> shadows;           // this frame's, referred to by index from parts
  std::vector<Marker> markers;           // this frame's labels and icons
};

}  // namespace app
