/*
 * Converts the screen size into canvas units and tells whether a canvas is the top one.
 * GetRootRect divides the screen by the factor GetScaleFactor reports, so the scaled rectangle
 * covers the screen again. Const methods write the cached factor and root answer, so concurrent
 * calls on one canvas would race.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Declare(Fields<Canvas>& f) {
  f.Add("renderMode", &Canvas::renderMode);
  f.Add("sortingOrder", &Canvas::sortingOrder);
  f.Add("referenceWidth", &Canvas::referenceWidth);
  f.Add("referenceHeight", &Canvas::referenceHeight);
  f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  f.Add("worldCamera", &Canvas::worldCamera);
}

bool Canvas::IsCameraShown() const {
  if (!worldCamera.WasSet()) return true;
  // A camera reference that was set but now yields null hides the canvas, unlike one never set.
  const Camera* camera = worldCamera.Get();
  return camera && camera->IsActiveAndEnabled();
}

float Canvas::GetScaleFactor() const {
  if (!IsScreenSpace()) return 1.0f;
  return ScaleFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

float Canvas::ScaleFor(float width, float height) const {
  // Sizes of zero or less would break the division and the logarithm, so they give scale 1.
  if (width <= 0 || height <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return 1.0f;
  ScaleMemo& memo = scaleMemo;
  if (memo.width == width && memo.height == height && memo.referenceWidth == referenceWidth &&
      memo.referenceHeight == referenceHeight && memo.match == matchWidthOrHeight) {
    return memo.factor;
  }
  // Blending the logarithms keeps a 2x wider and 2x shorter window at scale 1 when matched halfway.
  const float byWidth = std::log2(width / referenceWidth);
  const float byHeight = std::log2(height / referenceHeight);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a 1080 x 1920 reference, a 2160 x 1920 window gives logarithms 1 and 0; match 0.5 yields
  // 2^0.5, about 1.41. The memo holds the unclamped match because the lookup compares the raw
  // field.
  memo = ScaleMemo{width, height, referenceWidth, referenceHeight, matchWidthOrHeight,
                   std::exp2(byWidth + (byHeight - byWidth) * match)};
  return memo.factor;
}

Rect Canvas::GetRootRect() const { return GetRootRect(GetComponent<RectTransform>()); }

Rect Canvas::GetRootRect(const RectTransform* rect) const {
  const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  glm::vec2 size(100.0f);
  if (IsScreenSpace()) {
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    size = screen / ScaleFor(screen.x, screen.y);
  } else if (rect) {
    size = rect->sizeDelta;
  }
  const glm::vec2 min = -pivot * size;
  return Rect{min.x, min.y, size.x, size.y};
}

bool Canvas::IsRootCanvas() const {
  const uint64_t stamp = Engine::CurrentInterfaceStamp();
  // Stamp 0 disables the cache, so the parents are walked on each call.
  if (stamp != 0 && rootStamp == stamp) return root;
  root = true;
  for (const Transform* t = GetTransform().GetParent(); t && root; t = t->GetParent()) {
    if (t->GetGameObject().GetComponent<Canvas>()) root = false;
  }
  rootStamp = stamp;
  return root;
}

}  // namespace engine
