/*
 * Works out where an interface rectangle lies in its canvas plane and on the screen, on demand and
 * with caching. Place finds what the rectangle is laid out in, brings a parent rectangle up to
 * date first, and calls PlaceIn only if the inputs or the surroundings changed. Screen queries
 * carry local points through toPlane into the canvas plane, then through PlaneToScreen to pixels.
 * A new placedVersion tells child rectangles and the corner cache that a placement was replaced.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

glm::vec2 ApplyAffine(const glm::mat3& m, glm::vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

// The columns are the images of the x axis, the y axis and the origin; the 1 in the last one lets
// ApplyAffine add the translation.
glm::mat3 Affine(glm::vec2 translation, glm::vec2 xAxis, glm::vec2 yAxis) {
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(xAxis, 0.0f);
  m[1] = glm::vec3(yAxis, 0.0f);
  m[2] = glm::vec3(translation, 1.0f);
  return m;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void RectTransform::Declare(Fields<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin);
  f.Add("anchorMax", &RectTransform::anchorMax);
  f.Add("pivot", &RectTransform::pivot);
  f.Add("anchoredPosition", &RectTransform::anchoredPosition);
  f.Add("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::GetLocalRect() const { return Place().local; }

bool RectTransform::GetScreenCorners(std::array<glm::vec2, 4>& corners, const Camera* camera) const {
  const Placement& placement = Place();
  // On a screen canvas the corners follow from the placement alone: kept with it.
  const bool onScreen = !placement.canvas || placement.canvas->IsScreenSpace();
  // Scale and screen height affect the corners but are not covered by placedVersion, so they
  // complete the cache key.
  const glm::vec2 screen(placement.canvas ? placement.canvas->GetScaleFactor() : 1.0f,
                         static_cast<float>(Screen::Height()));
  if (onScreen && cornersVersion == placedVersion && cornersScreen == screen) {
    corners = screenCorners;
    return true;
  }
  const bool seen = CornersToScreen(placement, placement.local, camera, corners);
  // Corners on a world canvas also depend on the camera, which can move while the placement stays
  // the same, so they are not kept.
  if (onScreen && seen) {
    screenCorners = corners;
    cornersVersion = placedVersion;
    cornersScreen = screen;
  }
  return seen;
}

// The upright box around the four corners, so a 100 pixel square turned by 45 degrees gives about
// 141 by 141. If a corner cannot be projected the result is an empty Rect at the origin.
Rect RectTransform::GetScreenRect(const Camera* camera) const {
  std::array<glm::vec2, 4> corners{};
  if (!GetScreenCorners(corners, camera)) return Rect{};
  glm::vec2 low = corners[0];
  glm::vec2 high = corners[0];
  for (const glm::vec2& c : corners) {
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point, const Camera* camera) const {
  std::array<glm::vec2, 4> corners{};
  return GetScreenCorners(corners, camera) && QuadContains(corners, point);
}

bool RectTransform::LocalRectToScreen(const Rect& local, std::array<glm::vec2, 4>& corners,
                                      const Camera* camera) const {
  return CornersToScreen(Place(), local, camera, corners);
}

bool RectTransform::LocalToScreenPoint(glm::vec2 local, glm::vec2& screen, const Camera* camera) const {
  const Placement& placement = Place();
  if (!camera && placement.canvas && !placement.canvas->IsScreenSpace()) camera = Camera::Main();
  return PlaneToScreen(placement, ApplyAffine(placement.toPlane, local), camera, screen);
}

// Measures the screen distance between local (0, 0) and (1, 0), so it includes scales along x:
// canvas scale 2 and own scale 1.5 give 3. It returns 0 when either point cannot be projected, so
// test it before dividing.
float RectTransform::GetPixelsPerUnit(const Camera* camera) const {
  const Placement& placement = Place();
  if (!camera && placement.canvas && !placement.canvas->IsScreenSpace()) camera = Camera::Main();
  glm::vec2 origin(0.0f);
  glm::vec2 unit(0.0f);
  if (!PlaneToScreen(placement, ApplyAffine(placement.toPlane, glm::vec2(0.0f)), camera, origin) ||
      !PlaneToScreen(placement, ApplyAffine(placement.toPlane, glm::vec2(1.0f, 0.0f)), camera, unit)) {
    return 0.0f;
  }
  const glm::vec2 d = unit - origin;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

bool RectTransform::QuadContains(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  // A flat quad (zero width or height) covers no point, not the whole line it lies on.
  const float area = Cross(q[0], q[1]) + Cross(q[1], q[2]) + Cross(q[2], q[3]) + Cross(q[3], q[0]);
  // The sum is twice the signed area; its sign is ignored because mirroring reverses the corner
  // order.
  if (std::fabs(area) < 1e-6f) return false;
  bool positive = false;
  bool negative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i];
    const glm::vec2 b = q[(i + 1) % 4];
    // The sign tells on which side of the edge the point lies. For the unit square, (0.5, 0.5) is
    // on the same side of all four edges, while (2, 0.5) gets both signs and is outside. Zero, on
    // an edge line, counts for neither side.
    const float side = Cross(b - a, p - a);
    if (side > 0) positive = true;
    if (side < 0) negative = true;
  }
  return !(positive && negative);
}

Canvas* RectTransform::GetRootCanvas() const {
  Canvas* root = nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
    // Overwritten on the way up, so the topmost canvas wins, whereas GetCanvas stops at the
    // nearest.
    if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

Canvas* RectTransform::GetCanvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
    if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

const RectTransform::LayoutSource& RectTransform::Source() const {
  const uint64_t stamp = Engine::CurrentInterfaceStamp();
  // Stamp 0 forces a new search. Otherwise the source is reused while the stamp stays the same, so
  // the stamp has to change when the ancestors do.
  return stamp != 0 && source.stamp == stamp ? source : FindSource(stamp);
}

const RectTransform::LayoutSource& RectTransform::FindSource(uint64_t stamp) const {
  LayoutSource found;
  found.stamp = stamp;
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
    found.ownCanvas = canvas;
  } else {
    for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent()) {
      const GameObject& above = t->GetGameObject();
      // Tested before the canvas, so a root canvas object with its own rectangle acts as a parent
      // rectangle; parentCanvas is for one without.
      if (const RectTransform* rect = above.GetComponent<RectTransform>()) {
        found.parentRect = rect;
        break;
      }
      if (const Canvas* root = above.GetComponent<Canvas>(); root && root->IsRootCanvas()) {
        found.parentCanvas = root;
        break;
      }
    }
  }
  source = found;
  return source;
}

// The rectangle's own values that decide its placement. A new field used by PlaceIn must be added
// here, or changing it would leave the old placement in use.
RectTransform::LayoutInputs RectTransform::Inputs() const {
  const Transform& transform = GetTransform();
  return LayoutInputs{anchorMin,          anchorMax, pivot, anchoredPosition, sizeDelta, transform.GetLocalRotation(),
                      transform.GetLocalScale()};
}

const RectTransform::Placement& RectTransform::Place() const {
  // Within one nonzero epoch the first check stands, so a field changed after it shows only once
  // the epoch changes. At 0 each call checks again.
  if (stillEpoch != 0 && checkedIn == stillEpoch) return placed;
  checkedIn = stillEpoch;
  const LayoutSource& from = Source();
  if (from.ownCanvas) {
    // The root: its own rectangle in the canvas plane, nothing above it.
    const Rect local = from.ownCanvas->GetRootRect(this);
    // An unchanged root keeps its version, which lets the rectangles below it keep their
    // placements.
    const bool same = placedVersion != 0 && placed.local == local && placed.root == local &&
                      placed.canvas == from.ownCanvas && placed.toPlane == glm::mat3(1.0f);
    if (!same) {
      placed = Placement{local, glm::mat3(1.0f), from.ownCanvas, local};
      placedVersion = ++lastVersion;
    }
    return placed;
  }
  if (from.parentRect) {
    const Placement& parent = from.parentRect->Place();
    // Read after the parent's Place, which may have just changed it.
    const uint64_t parentVersion = from.parentRect->placedVersion;
    const LayoutInputs inputs = Inputs();
    // Most often nothing changed: the parent's placement and this rectangle's fields are as they were.
    if (placedVersion != 0 && placedOnParent == parentVersion && inputs == placedFrom) return placed;
    // Forgets the outer root, so a later move directly under a canvas is not mistaken for the
    // placement stored there before.
    placedIn = Placement{};
    return PlaceIn(parent, parentVersion, inputs);
  }
  Placement outer;  // the root the rectangle is laid out in
  if (from.parentCanvas) {
    outer.local = from.parentCanvas->GetRootRect();
    outer.canvas = from.parentCanvas;
  } else {
    // Outside any canvas: laid out in a screen-sized root at scale 1 (shown and hit by nothing).
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    // Centred on the origin: a 1920 by 1080 screen spans -960 to 960 and -540 to 540.
    outer.local = Rect{-width * 0.5f, -height * 0.5f, width, height};
  }
  outer.root = outer.local;
  const LayoutInputs inputs = Inputs();
  if (placedVersion != 0 && placedIn == outer && inputs == placedFrom) return placed;
  placedIn = outer;
  return PlaceIn(outer, 0, inputs);
}

const RectTransform::Placement& RectTransform::PlaceIn(const Placement& parent, uint64_t parentVersion,
                                                       const LayoutInputs& inputs) const {
  const Rect& p = parent.local;
  // Take a parent rect of (-200, -100, 400, 200), anchors (0, 0) and (1, 0), pivot (0.5, 0.5),
  // sizeDelta (-20, 50) and anchoredPosition (0, 30). The anchors span 400 by 0, so the size is
  // (380, 50), the pivot lands at (0, -70) and the local rect starts at (-190, -25).
  const glm::vec2 anchorLow = p.Min() + anchorMin * p.Size();
  const glm::vec2 anchorHigh = p.Min() + anchorMax * p.Size();
  const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;

  // The Transform's rotation and scale, seen in the canvas plane (a half turn about y mirrors x).
  const glm::vec3 xAxis = inputs.rotation * glm::vec3(inputs.scale.x, 0.0f, 0.0f);
  const glm::vec3 yAxis = inputs.rotation * glm::vec3(0.0f, inputs.scale.y, 0.0f);

  // The local origin is the pivot, so rotation and scale act about it.
  const glm::vec2 low = -pivot * size;
  placed.local = Rect{low.x, low.y, size.x, size.y};
  // The rectangle's own transform applies first, then the parent's, so nested scales multiply.
  // Dropping z flattens a tilt: 60 degrees about y halves the width.
  placed.toPlane = parent.toPlane * Affine(pivotAt, glm::vec2(xAxis), glm::vec2(yAxis));
  placed.canvas = parent.canvas;
  placed.root = parent.root;
  placedFrom = inputs;
  placedOnParent = parentVersion;
  placedVersion = ++lastVersion;
  return placed;
}

bool RectTransform::PlaneToScreen(const Placement& placement, glm::vec2 plane, const Camera* camera,
                                  glm::vec2& screen) {
  const Canvas* canvas = placement.canvas;
  if (!canvas || canvas->IsScreenSpace()) {
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    const auto height = static_cast<float>(Screen::Height());
    // The root's lower-left corner maps to the bottom left of the screen and y flips. With root
    // corner (-480, -270), scale 2 and height 1080, plane point (100, 50) becomes (1160, 440).
    screen = glm::vec2((plane.x - placement.root.x) * scale, height - (plane.y - placement.root.y) * scale);
    return true;
  }
  if (!camera) return false;
  const glm::vec3 world = canvas->GetTransform().TransformPoint(glm::vec3(plane, 0.0f));
  const glm::vec3 seen = camera->WorldToScreenPoint(world);
  // A point at or before the near plane has no usable screen position.
  if (seen.z <= camera->nearClipPlane) return false;
  screen = glm::vec2(seen.x, seen.y);
  return true;
}

bool RectTransform::CornersToScreen(const Placement& placement, const Rect& local, const Camera* camera,
                                    std::array<glm::vec2, 4>& corners) {
  if (!camera && placement.canvas && !placement.canvas->IsScreenSpace()) camera = Camera::Main();
  // Lower left, upper left, upper right, lower right, with y up: neighbours share an edge, as
  // QuadContains needs.
  const std::array<glm::vec2, 4> own = {glm::vec2(local.x, local.y), glm::vec2(local.x, local.y + local.height),
                                        glm::vec2(local.x + local.width, local.y + local.height),
                                        glm::vec2(local.x + local.width, local.y)};
  for (std::size_t i = 0; i < 4; ++i) {
    // One failed corner rejects the whole quad and may leave the array partly written, so callers
    // must not use it after false.
    if (!PlaneToScreen(placement, ApplyAffine(placement.toPlane, own[i]), camera, corners[i])) return false;
  }
  return true;
}

}  // namespace engine
