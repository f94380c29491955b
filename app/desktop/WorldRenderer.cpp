/*
 * Paints the 3D scene into an ImGui draw list with no depth buffer, so what covers what depends
 * only on the order of drawing. Each frame Draw empties the lists, sets the projection and the
 * lighting, and lets Collect turn the scene's objects into parts, shadows and markers. Collecting
 * already needs the projection, for depths and for how round a shape is built. Draw then sorts
 * indices into the parts and paints the world, the markers, the debug lines, what the camera
 * carries and the highlights. Each part is projected, culled, lit, clipped at the near plane and
 * written as triangles, with its edges on top.
 */
#include "app/desktop/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <imgui.h>
#include <numeric>

#include "app/desktop/Paint.h"
#include "app/desktop/SpriteIcon.h"
#include "app/desktop/TextPainter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"
#include "engine/ui/DebugLines.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {

using engine::Color;

constexpr float kOutlineWidth = 1.6f;                        // pixels, silhouettes
constexpr float kCreaseWidth = 1.0f;                         // pixels, edges between two visible faces
constexpr Color kGroundStandIn{0.74f, 0.80f, 0.66f, 1.0f};   // walkable ground without a Look
constexpr Color kSolidStandIn{0.78f, 0.80f, 0.86f, 1.0f};    // solid colliders without a Look
constexpr Color kTriggerStandIn{1.0f, 0.82f, 0.30f, 1.0f};   // trigger volumes (overlay)
constexpr Color kStandInOutline{0.25f, 0.28f, 0.35f, 0.45f};
constexpr float kStandInGroundDepth = 0.6f;                  // units under the walkable surface

ImVec2 Im(glm::vec2 p) { return {p.x, p.y}; }

// Normals are divided by the scale, so a zero component would give infinities or NaN. Tiny
// components become 1e-5 with their sign kept: 0 turns into 1e-5 and -1e-7 into -1e-5, so a
// mirrored axis stays mirrored.
glm::vec3 SafeScale(glm::vec3 scale) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(scale[i]) < 1e-5f) scale[i] = scale[i] < 0 ? -1e-5f : 1e-5f;
  }
  return scale;
}

/// A point clipped against the near plane keeps the colour interpolated along its edge.
struct ClipVertex {
  // In view space z is the distance in front of the camera, which is what the near plane is
  // compared with.
  glm::vec3 view{0.0f};
  Color color;
};

// Walks the edges in order, keeping corners at or beyond the plane and adding a cut wherever an
// edge crosses it, so the winding is preserved. A triangle with one corner behind becomes a quad,
// with two behind it stays a triangle, and with all behind `out` ends empty. `out` must be a
// different vector from `polygon`, because it is cleared first.
void ClipNear(std::vector<ClipVertex>& polygon, float nearClip, std::vector<ClipVertex>& out) {
  out.clear();
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ClipVertex& a = polygon[i];
    const ClipVertex& b = polygon[(i + 1) % n];
    const bool aIn = a.view.z >= nearClip;
    const bool bIn = b.view.z >= nearClip;
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      // The ends lie on different sides of the plane, so the divisor cannot be zero. With the
      // plane at 0.3, a at 0.1 and b at 1.1, t is 0.2.
      const float t = (nearClip - a.view.z) / (b.view.z - a.view.z);
      ClipVertex cut;
      cut.view = a.view + (b.view - a.view) * t;
      cut.color = Color::Lerp(a.color, b.color, t);
      out.push_back(cut);
    }
  }
}

/// Visually clockwise on a y-down screen, as ImGui's smoothed fill wants it.
void MakeClockwise(std::vector<glm::vec2>& points) {
  // Twice the signed area. With y pointing down a positive sum means clockwise: (0,0), (1,0),
  // (1,1) runs right, then down, and gives 1.
  float area = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec2& p = points[i];
    const glm::vec2& q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0) std::reverse(points.begin(), points.end());
}

}  // namespace

WorldDrawStats WorldRenderer::Draw(ImDrawList& list, glm::vec2 viewport, const WorldDrawOptions& options) {
  WorldDrawStats stats;
  // Cleared before the early return below, so a frame without a camera holds nothing from the
  // frame before.
  projection.reset();
  parts.clear();
  shadows.clear();
  markers.clear();

  engine::Camera* camera = engine::Camera::Main();
  const Color background = camera ? camera->backgroundColor : Color{0.18f, 0.2f, 0.24f, 1};
  // A gentle gradient reads as sky and sea rather than a flat fill.
  const unsigned int top = ToImColor(Shade(background, 1.08f));
  const unsigned int bottom = ToImColor(Shade(background, 0.86f));
  list.AddRectFilledMultiColor(ImVec2(0, 0), Im(viewport), top, top, bottom, bottom);
  if (!camera) {
    TextStyle style;
    style.pixelSize = 18;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.color = IM_COL32(230, 232, 240, 255);
    text.DrawInRect(list, "No camera in the scene", engine::Rect{0, 0, viewport.x, viewport.y}, style);
    return stats;
  }
  // Must come before Collect: AddPart, SegmentsFor and AddLook all dereference this optional.
  projection = Projection::FromCamera(*camera, viewport);
  // Starting from the defaults gives a scene without an enabled light a usable sun. Otherwise the
  // first enabled light found replaces them and any further lights are ignored.
  lighting = Lighting{};
  lighting.fog = background;
  for (engine::Light* light : engine::FindObjectsOfType<engine::Light>()) {
    if (!light->IsActiveAndEnabled()) continue;
    // Forward is the way the light shines, while Lit wants the way back to it, hence the minus.
    lighting.towardsLight = -glm::normalize(light->GetTransform().Forward());
    lighting.color = light->color;
    lighting.intensity = light->intensity;
    lighting.shadows = light->shadows != engine::LightShadows::None;
    break;
  }

  Collect(options);
  // Indices are sorted instead of the parts, which spares moving whole meshes about and lets the
  // one order serve both passes and the highlights.
  std::vector<std::size_t> order(parts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Each test decides only when the ones before it tie. The sort is stable, so parts equal in
  // everything keep the order they were collected in.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t ia, std::size_t ib) {
    const Part& a = parts[ia];
    const Part& b = parts[ib];
    if (a.overlay != b.overlay) return b.overlay;
    if (a.flat != b.flat) return a.flat;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // Whole centimetres: a ring laid on an island goes after it, however its top was computed.
    const long topA = std::lround(a.top * 100.0f);
    // Rounding both tops, rather than asking whether they differ by little, keeps the comparison
    // transitive, as std::stable_sort requires. Tops of 1.001 and 1.004 both become 100 and fall
    // through to depth; 1.00 and 1.02 become 100 and 102, and the lower goes first.
    const long topB = std::lround(b.top * 100.0f);
    if (a.flat && topA != topB) return topA < topB;
    return a.depth > b.depth;
  });
  // What the camera carries goes over the world and its labels.
  const auto drawParts = [&](bool overlay) {
    // Both passes walk the same order and skip the other pass's parts, so the sorting rules hold
    // within each.
    for (std::size_t index : order) {
      const Part& part = parts[index];
      if (part.overlay != overlay) continue;
      // The shadow goes down just before its own part, so it darkens what is already painted and
      // the part then covers it.
      if (part.shadow >= 0 && lighting.shadows) DrawShadow(list, shadows[static_cast<std::size_t>(part.shadow)]);
      DrawPart(list, part, stats);
    }
  };
  drawParts(false);
  // Far markers first, so that where labels overlap the nearer one stays readable.
  std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) { return a.depth > b.depth; });
  for (const Marker& marker : markers) DrawMarker(list, marker);
  if (options.debugLines) DrawDebugLines(list);
  drawParts(true);
  // Highlights go over everything, so a held object shows whole wherever it is.
  for (std::size_t index : order) {
    const Part& part = parts[index];
    if (part.highlight.a <= 0) continue;
    const unsigned int colour = ToImColor(part.highlight);
    // A crease colour of 0 makes DrawEdges leave out the inner edges, so only the silhouette is
    // highlighted.
    DrawEdges(list, part, Project(part), colour, 0u, part.highlightWidth);
  }
  return stats;
}

void WorldRenderer::Collect(const WorldDrawOptions& options) {
  const engine::Camera* camera = engine::Camera::Main();
  const engine::GameObject* cameraObject = camera ? &camera->GetGameObject() : nullptr;
  // One scan up front lets MarkParts skip its climb through the parents when no outline is shown.
  // Outlines on interface objects do not count here.
  bool anyOutline = false;
  for (const engine::Outline* outline : engine::FindObjectsOfType<engine::Outline>()) {
    anyOutline = anyOutline || (outline->IsShown() && !outline->GetComponent<engine::RectTransform>());
  }
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& object) {
        if ((options.layerMask & engine::LayerMask::Bit(object.GetLayer())) == 0) return;
        if (object.GetComponent<engine::RectTransform>()) return;  // interface, drawn by the widgets
        // Models on the interface layer stand on a screen: the widgets draw them there.
        if (object.GetLayer() == engine::layers::kUI) return;
        // Remembers where this object's parts begin. MarkParts later marks from here to the end of
        // the list, so it has to run before the next object adds its own.
        const std::size_t first = parts.size();
        const std::vector<engine::Look*> looks = object.GetComponents<engine::Look>();
        for (const engine::Look* look : looks) {
          if (look->IsShown()) AddLook(*look);
        }
        // A Look switched off hides its object: no stand-in then.
        if (looks.empty() && options.standIns) AddStandIn(object, options.triggers);
        if (parts.size() > first) MarkParts(first, object, cameraObject, anyOutline);
      },
      false);
}

void WorldRenderer::MarkParts(std::size_t first, const engine::GameObject& object, const engine::GameObject* cameraObject,
                              bool anyOutline) {
  // Shapes on the camera's own object stay in the world pass; only those of its descendants are
  // overlay.
  const bool overlay = cameraObject && &object != cameraObject &&
                       object.GetTransform().IsChildOf(cameraObject->GetTransform());
  const engine::Outline* highlight = nullptr;
  if (anyOutline) {
    // The climb starts at the object itself and ends at the first shown outline, so the nearest
    // one wins. An outline that is not shown does not stop the search.
    for (const engine::Transform* t = &object.GetTransform(); t && !highlight; t = t->GetParent()) {
      const auto* outline = t->GetGameObject().GetComponent<engine::Outline>();
      if (outline && outline->IsShown()) highlight = outline;
    }
  }
  for (std::size_t i = first; i < parts.size(); ++i) {
    parts[i].overlay = overlay;
    if (highlight) {
      parts[i].highlight = highlight->effectColor;
      parts[i].highlightWidth = highlight->effectDistance;
    }
  }
}

// The returned reference points into the parts vector, so it is good only until the next part is
// added. Code that adds several parts has to go back to them by index, as AddLook does.
WorldRenderer::Part& WorldRenderer::AddPart(ShapeMesh mesh, const engine::GameObject& object, glm::vec3 centre,
                                            const Color& color, const Color& outline) {
  const engine::Transform& t = object.GetTransform();
  Part& part = parts.emplace_back();
  part.mesh = std::move(mesh);
  part.position = t.GetPosition();
  part.rotation = t.GetRotation();
  part.scale = t.GetLossyScale();
  part.centre = centre;
  part.color = color;
  part.outline = outline;
  part.depth = projection->ToView(part.position + part.rotation * (part.scale * centre)).z;
  part.top = -1e30f;
  // Every corner is tried after rotation, since any of them may be the highest on a tilted object.
  // With position y 1, scale 2, centre y 0.5 and a corner at 0.5, unrotated, the top is 1 + 2 *
  // (0.5 + 0.5) = 3.
  for (const glm::vec3& p : part.mesh.positions) {
    part.top = std::max(part.top, (part.position + part.rotation * (part.scale * (centre + p))).y);
  }
  return part;
}

// Picks how finely a round shape is divided from its size on screen: one segment for every 3
// pixels of radius, within the caller's limits. A radius of 0.5 at scale 2 and 60 pixels per unit
// covers 60 pixels and gives 20 segments; 12 pixels would give 4, which a lower limit of 16 raises
// to 16.
int WorldRenderer::SegmentsFor(const engine::GameObject& object, glm::vec3 centre, float radius, int low,
                               int high) const {
  const engine::Transform& t = object.GetTransform();
  const glm::vec3 scale = glm::abs(t.GetLossyScale());
  const glm::vec3 world = t.TransformPoint(centre);
  // A centre nearer than the near plane, or behind the camera, is measured as if it lay on the
  // plane, so the depth passed on does not drop to zero or below.
  const float depth = std::max(projection->ToView(world).z, projection->GetNearClip());
  const float pixels = radius * std::max({scale.x, scale.y, scale.z}) * projection->PixelsPerUnitAt(depth);
  return std::clamp(static_cast<int>(pixels / 3.0f), low, high);
}

// One Look may give several meshes, and each becomes a part of its own. The shadow and the marker
// are made once for the whole Look.
void WorldRenderer::AddLook(const engine::Look& look) {
  using engine::LookShape;
  const engine::GameObject& object = look.GetGameObject();
  // Negative sizes count as zero for the shadow's radius and the marker's height. The meshes are
  // built from the Look itself, not from this copy.
  const glm::vec3 s = glm::max(look.size, glm::vec3(0.0f));
  const glm::vec3 c = look.offset;
  const std::size_t firstPart = parts.size();
  // From the shape's centre to its top, object units.
  const float topOffset = look.shape == LookShape::Ring ? 0 : look.shape == LookShape::Coin ? s.x * 0.5f : s.y * 0.5f;
  const SegmentChooser segments = [&](glm::vec3 centre, float radius, int low, int high) {
    return SegmentsFor(object, centre, radius, low, high);
  };
  for (LookMesh& mesh : MeshesForLook(look, segments)) {
    AddPart(std::move(mesh.mesh), object, mesh.centre, mesh.color, look.outlineColor);
  }
  // A Look that yields no mesh gets no shadow and no marker either, even when it has a label.
  if (parts.size() == firstPart) return;
  const bool flat = look.IsFlat();
  for (std::size_t i = firstPart; i < parts.size(); ++i) {
    parts[i].flat = flat;
    parts[i].sortingOrder = look.sortingOrder;
  }
  const engine::Transform& t = object.GetTransform();
  const glm::vec3 scale = glm::abs(t.GetLossyScale());
  if (look.shadow && !flat) {
    // The disc lies at the object's own position, without the Look's offset, lifted 0.02 units so
    // that it sits just over the ground. It takes the larger horizontal size and the larger
    // horizontal scale: sizes 1 and 0.6 at scale 2 give a radius of 1.
    shadows.push_back(Shadow{t.GetPosition() + glm::vec3(0, 0.02f, 0), 0.5f * std::max(s.x, s.z) * std::max(scale.x, scale.z)});
    // Only the first part refers to the shadow; if all of them did, it would be painted several
    // times and come out darker.
    parts[firstPart].shadow = static_cast<int>(shadows.size()) - 1;
  }
  if (!look.label.empty() || look.icon.IsSet()) {
    Marker marker;
    // The shape's top goes through the object's transform, but the 0.3 gap is added in world units
    // afterwards, so neither scale nor rotation changes it.
    marker.anchor = t.TransformPoint(c + glm::vec3(0, topOffset, 0)) + glm::vec3(0, 0.3f, 0);
    marker.label = look.label;
    marker.labelColor = look.labelColor;
    marker.labelSize = look.labelSize;
    marker.icon = look.icon;
    marker.iconSize = look.iconSize;
    marker.depth = projection->ToView(marker.anchor).z;
    markers.push_back(std::move(marker));
  }
}

// Walkable ground takes precedence: an object with an active NavSurface is drawn from that alone
// and its colliders are passed over. Otherwise each enabled collider of a known kind becomes one
// part.
void WorldRenderer::AddStandIn(engine::GameObject& object, bool triggers) {
  if (auto* ground = object.GetComponent<engine::NavSurface>(); ground && ground->IsActiveAndEnabled()) {
    std::vector<engine::NavShape> shapes;
    shapes.push_back(engine::NavShape{ground->shape, ground->center, ground->radius, ground->size});
    shapes.insert(shapes.end(), ground->extraShapes.begin(), ground->extraShapes.end());
    for (const engine::NavShape& shape : shapes) {
      // Sinks the slab by half its thickness so that its upper face is the walkable surface: a
      // centre at y 0 gives a slab from -0.6 to 0 in the object's space.
      const glm::vec3 centre = shape.center - glm::vec3(0, kStandInGroundDepth * 0.5f, 0);
      ShapeMesh mesh = shape.kind == engine::NavShapeKind::Disc
                           ? MakeCylinder(shape.radius, shape.radius, kStandInGroundDepth,
                                          SegmentsFor(object, centre, shape.radius, 16, 64))
                           : MakeBox(glm::vec3(shape.size.x, kStandInGroundDepth, shape.size.y));
      AddPart(std::move(mesh), object, centre, kGroundStandIn, kStandInOutline).flat = true;
    }
    return;
  }
  for (engine::Collider* collider : object.GetComponents<engine::Collider>()) {
    if (!collider->IsActiveAndEnabled()) continue;
    if (collider->isTrigger && !triggers) continue;
    ShapeMesh mesh;
    glm::vec3 box(0.0f);  // box-shaped colliders' size: wide and low ones are ground, like a flat Look
    if (const auto* solid = dynamic_cast<const engine::BoxCollider*>(collider)) {
      box = solid->size;
      mesh = MakeBox(box);
    } else if (const auto* bounds = dynamic_cast<const engine::MeshCollider*>(collider)) {
      // A mesh collider is shown as the box of its size, not as its actual triangles.
      box = bounds->size;
      mesh = MakeBox(box);
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
      mesh = MakeSphere(glm::vec3(sphere->radius * 2.0f), 16, 8);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
      mesh = MakeCapsule(capsule->radius, capsule->height, 16, 8);
      // The capsule is turned when its direction is not Y: a quarter turn about z lays it along x,
      // and one about x lays it along z. Its ends are alike, so the sign of the turn does not
      // matter.
      if (capsule->direction != engine::CapsuleDirection::Y) {
        const glm::vec3 axis = capsule->direction == engine::CapsuleDirection::X ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        RotateMesh(mesh, glm::angleAxis(glm::radians(90.0f), axis));
      }
    } else {
      continue;
    }
    const bool trigger = collider->isTrigger;
    // Holding this reference is fine because the rest of the loop body adds shadows but no parts.
    Part& part = AddPart(std::move(mesh), object, collider->center, trigger ? kTriggerStandIn : kSolidStandIn,
                         trigger ? Color{kTriggerStandIn.r, kTriggerStandIn.g, kTriggerStandIn.b, 0.8f} : kStandInOutline);
    part.faint = trigger;
    // `box` is still zero for spheres and capsules, which is how they are told from the box-shaped
    // colliders here.
    if (!trigger && box == glm::vec3(0.0f) && part.shadow < 0) {
      // Round solids are creatures and the player more often than not: they get a shadow.
      const glm::vec3 scale = glm::abs(part.scale);
      float radius = 0.5f;
      if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) radius = sphere->radius;
      if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) radius = capsule->radius;
      shadows.push_back(Shadow{part.position + glm::vec3(0, 0.02f, 0), radius * std::max(scale.x, scale.z)});
      part.shadow = static_cast<int>(shadows.size()) - 1;
    }
    const glm::vec3 extent = glm::abs(part.scale) * box;
    // Ground is anything no taller than a fifth of its shorter horizontal side: 10 by 1 by 8 is
    // flat, as 1 is under 1.6, while 10 by 2 by 8 is upright. Spheres and capsules have a zero
    // extent and fail the first test, so they stay upright.
    part.flat = extent.y > 0 && extent.y <= 0.2f * std::min(extent.x, extent.z);
  }
}

// Takes a unit world-space normal. The callers pass the part's depth rather than a corner's, so
// fog is even across a part. Alpha passes through unchanged.
Color WorldRenderer::Lit(const Color& base, glm::vec3 normal, float depth) const {
  const float towards = std::max(0.0f, glm::dot(normal, lighting.towardsLight));
  // Sky light from above plus the sun: faces away from it stay readable, never black.
  const float ambient = 0.52f + 0.12f * normal.y;
  // The ambient share is 0.64 facing up, 0.52 sideways and 0.40 facing down. A top face turned
  // straight to a sun of intensity 1 reaches 1.12; the cap of 1.15 keeps stronger suns from
  // washing colours out.
  const float factor = std::min(ambient + 0.48f * towards * lighting.intensity, 1.15f);
  const Color& light = lighting.color;
  // Only 60% of the light's colour tints the surface, so a channel missing from the light still
  // shows at 0.4 of its lit value.
  Color lit{base.r * factor * (0.4f + 0.6f * light.r), base.g * factor * (0.4f + 0.6f * light.g),
            base.b * factor * (0.4f + 0.6f * light.b), base.a};
  // Fog starts at a depth of 40, is 0.2 at 72 and stops growing at 0.4 from 104 on, so distant
  // shapes keep most of their own colour. It is blended after the lighting, so the sun does not
  // brighten or tint it.
  const float fog = std::clamp((depth - 40.0f) / 160.0f, 0.0f, 0.4f);
  if (fog > 0) {
    lit.r += (lighting.fog.r - lit.r) * fog;
    lit.g += (lighting.fog.g - lit.g) * fog;
    lit.b += (lighting.fog.b - lit.b) * fog;
  }
  return lit;
}

// Two stacked discs imitate a soft edge: a wide faint one, then a smaller, stronger one. Where
// they overlap the opacity is about 0.26, from 0.18 + 0.82 * 0.10.
void WorldRenderer::DrawShadow(ImDrawList& list, const Shadow& shadow) const {
  constexpr int kPoints = 28;
  for (const auto& [grow, alpha] : {std::pair{1.18f, 0.10f}, std::pair{1.0f, 0.18f}}) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < kPoints; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kPoints;
      const glm::vec3 world = shadow.centre + glm::vec3(std::cos(a), 0, std::sin(a)) * shadow.radius * grow;
      const auto screen = projection->Project(world);
      // One point that cannot be projected gives up the rest of the shadow, since a ring with
      // points left out would be cut straight across.
      if (!screen) return;
      points.emplace_back(screen->x, screen->y);
    }
    // The ring runs one way on screen when seen from above and the other way from below, so its
    // direction has to be settled after projection.
    MakeClockwise(points);
    FillPolygon(list, points, ToImColor(Color{0.08f, 0.10f, 0.18f, alpha}));
  }
}

// DrawPart and the highlight pass both use this, so fills and edges agree on the corners and on
// which faces are in front.
WorldRenderer::Projected WorldRenderer::Project(const Part& part) const {
  const ShapeMesh& mesh = part.mesh;
  const glm::vec3 scale = SafeScale(part.scale);
  Projected projected;
  projected.view.resize(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    projected.view[i] = projection->ToView(part.position + part.rotation * (scale * (part.centre + mesh.positions[i])));
  }
  const glm::vec3 eye = projection->GetEye();
  projected.front.assign(mesh.faces.size(), 0);
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const MeshFace& face = mesh.faces[f];
    // Dividing by the scale, not multiplying, keeps normals square to stretched faces and pointing
    // outwards on mirrored ones. At scale (2, 1, 1) a normal of (1, 1, 0) turns to (0.5, 1, 0)
    // before it is normalised.
    const glm::vec3 normal = glm::normalize(part.rotation * (face.normal / scale));
    glm::vec3 middle(0.0f);
    for (int i = 0; i < face.count; ++i) {
      const auto index = static_cast<std::size_t>(mesh.corners[static_cast<std::size_t>(face.first + i)]);
      middle += part.position + part.rotation * (scale * (part.centre + mesh.positions[index]));
    }
    middle /= static_cast<float>(face.count);
    // The test uses the line from the eye to the face's middle, because under perspective a single
    // viewing direction would misjudge faces near the screen's border. A negative product means
    // the normal points back at the eye.
    projected.front[f] = glm::dot(normal, middle - eye) < 0 ? 1 : 0;
  }
  return projected;
}

// Fills the visible faces first and draws the edges afterwards, so that the lines are not painted
// over by the part's own faces.
void WorldRenderer::DrawPart(ImDrawList& list, const Part& part, WorldDrawStats& stats) const {
  const ShapeMesh& mesh = part.mesh;
  const glm::vec3 scale = SafeScale(part.scale);
  const Projected projected = Project(part);
  const std::vector<glm::vec3>& view = projected.view;
  std::vector<glm::vec3> normals(mesh.normals.size());
  for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
    normals[i] = glm::normalize(part.rotation * (mesh.normals[i] / scale));
  }
  // A part wholly in front of the near plane is neither drawn nor counted; one that is partly
  // there is cut face by face below.
  if (std::all_of(view.begin(), view.end(), [&](const glm::vec3& v) { return v.z < projection->GetNearClip(); })) return;
  ++stats.shapes;

  const float alpha = part.faint ? 0.16f : 1.0f;
  std::vector<ClipVertex> polygon;
  std::vector<ClipVertex> clipped;
  // These triangles share the font texture with the text, and its white texel leaves the vertex
  // colours as they are.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const MeshFace& face = mesh.faces[f];
    glm::vec3 normal = glm::normalize(part.rotation * (face.normal / scale));
    const bool facing = projected.front[f] != 0;
    if (!facing && !mesh.twoSided) continue;
    // The back of a two-sided face is lit as a surface turned towards the viewer; the smooth
    // corner normals below are flipped for the same reason.
    if (!facing) normal = -normal;
    const Color flatColor = Lit(part.color, normal, part.depth);
    polygon.clear();
    for (int i = 0; i < face.count; ++i) {
      const auto index = static_cast<std::size_t>(mesh.corners[static_cast<std::size_t>(face.first + i)]);
      ClipVertex corner;
      corner.view = view[index];
      corner.color = face.smooth ? Lit(part.color, facing ? normals[index] : -normals[index], part.depth) : flatColor;
      polygon.push_back(corner);
    }
    ClipNear(polygon, projection->GetNearClip(), clipped);
    if (clipped.size() < 3) continue;
    const int count = static_cast<int>(clipped.size());
    // The reserved counts must match exactly what is written below. A clipped face of 5 corners
    // makes a fan of 3 triangles, so 9 indices and 5 vertices.
    list.PrimReserve((count - 2) * 3, count);
    // Read after PrimReserve, which may start a new vertex range and reset the index, and before
    // PrimWriteVtx, which advances it.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const ClipVertex& corner : clipped) {
      list.PrimWriteVtx(Im(projection->ViewToScreen(corner.view)), white, ToImColor(corner.color, alpha));
    }
    // A fan from the first corner covers the face correctly only because faces are convex, and
    // clipping by a plane keeps them so.
    for (int i = 2; i < count; ++i) {
      list.PrimWriteIdx(base);
      list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i - 1));
      list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    }
    ++stats.faces;
  }

  if (part.outline.a <= 0) return;
  DrawEdges(list, part, projected, ToImColor(part.outline), part.faint ? 0u : ToImColor(part.outline, 0.35f), kOutlineWidth);
}

// A crease colour of 0 means no creases. `width` applies to silhouettes alone, as creases have
// their own fixed width. The projection passed in must be that of the same part, since its arrays
// are indexed by the mesh's corners and faces.
void WorldRenderer::DrawEdges(ImDrawList& list, const Part& part, const Projected& projected, unsigned int silhouette,
                              unsigned int crease, float width) const {
  const ShapeMesh& mesh = part.mesh;
  const std::vector<char>& front = projected.front;
  for (const MeshEdge& edge : mesh.edges) {
    const EdgeLine kind = ClassifyEdge(mesh, edge, front);
    const bool outline = kind.silhouette;
    if (!outline && !(kind.crease && crease != 0)) continue;
    const glm::vec3 a = projected.view[static_cast<std::size_t>(edge.a)];
    const glm::vec3 b = projected.view[static_cast<std::size_t>(edge.b)];
    const float nearClip = projection->GetNearClip();
    if (a.z < nearClip && b.z < nearClip) continue;
    glm::vec3 from = a;
    glm::vec3 to = b;
    // At most one end is behind the plane at this point, so just one of these two cuts can apply
    // and its divisor is not zero.
    if (from.z < nearClip) from = a + (b - a) * ((nearClip - a.z) / (b.z - a.z));
    if (to.z < nearClip) to = b + (a - b) * ((nearClip - b.z) / (a.z - b.z));
    list.AddLine(Im(projection->ViewToScreen(from)), Im(projection->ViewToScreen(to)), outline ? silhouette : crease,
                 outline ? width : kCreaseWidth);
  }
}

// Stacks upwards from the anchor: the label's box stands on it and the icon stands on the label,
// or on the anchor itself when no label is drawn.
void WorldRenderer::DrawMarker(ImDrawList& list, const Marker& marker) const {
  const auto screen = projection->Project(marker.anchor);
  if (!screen) return;
  const float ppu = projection->PixelsPerUnitAt(screen->z);
  float bottom = screen->y;
  // A label that would be under 6 pixels is dropped, and one from 6 to 9 is raised to 9 to stay
  // legible. A size of 0.5 at 16 pixels per unit is 8 and is drawn at 9; at 10 pixels per unit it
  // is 5 and left out.
  if (!marker.label.empty() && marker.labelSize * ppu >= 6.0f) {
    const float size = std::clamp(marker.labelSize * ppu, 9.0f, 48.0f);
    const glm::vec2 measured = text.Measure(marker.label, size, true);
    const float padX = size * 0.4f;
    const float padY = size * 0.14f;
    const glm::vec2 low(screen->x - measured.x * 0.5f - padX, bottom - size - padY * 2.0f);
    const glm::vec2 high(screen->x + measured.x * 0.5f + padX, bottom);
    list.AddRectFilled(Im(low), Im(high), IM_COL32(24, 28, 44, 150), size * 0.5f);
    TextStyle style;
    style.pixelSize = size;
    style.bold = true;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.wrap = false;
    style.color = ToImColor(marker.labelColor);
    text.DrawInRect(list, marker.label, engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y}, style);
    // Moves the stacking line above the label's box with a gap of 3 pixels for the icon.
    bottom = low.y - 3.0f;
  }
  if (marker.icon.IsSet() && marker.iconSize * ppu >= 6.0f) {
    const float side = std::clamp(marker.iconSize * ppu, 10.0f, 96.0f);
    const Quad quad = QuadFromRect(screen->x - side * 0.5f, bottom - side, side, side);
    DrawIcon(list, text, IconFor(marker.icon.id), quad, {0, 0}, {1, 1}, engine::kWhite);
  }
}

// Takes world points and cuts the line at the near plane, because a point behind the camera has no
// meaningful place on screen. If b needs cutting then a was in front and is still unmoved, so the
// second cut works from the original end.
void WorldRenderer::DrawLine(ImDrawList& list, glm::vec3 from, glm::vec3 to, unsigned int color, float width) const {
  glm::vec3 a = projection->ToView(from);
  glm::vec3 b = projection->ToView(to);
  const float nearClip = projection->GetNearClip();
  if (a.z < nearClip && b.z < nearClip) return;
  if (a.z < nearClip) a = a + (b - a) * ((nearClip - a.z) / (b.z - a.z));
  if (b.z < nearClip) b = b + (a - b) * ((nearClip - b.z) / (a.z - b.z));
  list.AddLine(Im(projection->ViewToScreen(a)), Im(projection->ViewToScreen(b)), color, width);
}

void WorldRenderer::DrawDebugLines(ImDrawList& list) const {
  for (const engine::DebugLines* lines : engine::FindObjectsOfType<engine::DebugLines>()) {
    if (!lines->IsActiveAndEnabled()) continue;
    for (const engine::DebugLine& line : lines->Lines()) DrawLine(list, line.from, line.to, ToImColor(line.color), 1.5f);
  }
}

}  // namespace app
