/*
 * Turns shapes given in a quad's own 0..1 coordinates into screen points and hands them to an
 * ImGui draw list. The outline functions all place their points through QuadPoint, so a shape
 * follows a quad that is turned or skewed, while pixel lengths from QuadPixelSize decide radii and
 * point counts. With `from` below and left of `to`, the outlines run clockwise on the screen, as
 * ImGui's smoothed fill expects. FillPolygon and StrokePolygon thin out crowded points first;
 * stars and rays write their triangles straight into the list. DrawIcon chooses between these
 * paths by the icon's shape.
 */
#include "app/desktop/Paint.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <imgui.h>

#include "app/desktop/SpriteIcon.h"
#include "app/desktop/TextPainter.h"

namespace app {

namespace {
constexpr float kPi = 3.14159265359f;

ImVec2 Im(glm::vec2 p) { return {p.x, p.y}; }

/// ImGui's smoothed edges turn odd at points that (nearly) repeat: they are left out.
std::vector<ImVec2> Distinct(const std::vector<glm::vec2>& points) {
  std::vector<ImVec2> im;
  im.reserve(points.size());
  for (glm::vec2 p : points) {
    // The distance is measured from the last point kept, not from the last one read, so a run of
    // tiny steps still leaves points: with equal y, x values 10.0, 10.2, 10.4 keep 10.0 and 10.4.
    // The loop below treats the end in the same way against the first point, because the outlines
    // are closed.
    if (!im.empty() && std::fabs(im.back().x - p.x) + std::fabs(im.back().y - p.y) < 0.3f) continue;
    im.push_back(Im(p));
  }
  while (im.size() > 1 && std::fabs(im.back().x - im.front().x) + std::fabs(im.back().y - im.front().y) < 0.3f) im.pop_back();
  return im;
}
}  // namespace

// Channels are clamped before they become bytes, so an overbright colour cannot spill into its
// neighbour's bits. The extra alpha multiplies the colour's own: 0.5 with 0.9 gives 0.45, which is
// stored as 115.
unsigned int ToImColor(const engine::Color& color, float alpha) {
  const auto byte = [](float v) { return static_cast<unsigned int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(color.r), byte(color.g), byte(color.b), byte(color.a * alpha));
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Alpha stays as it is, so shading never changes opacity. A factor above 1 may push channels past
// 1; ToImColor cuts them off.
engine::Color Shade(const engine::Color& color, float factor) {
  return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Interpolates along the bottom and top edges by u, then between those two points by v. For
// QuadFromRect(10, 20, 100, 40), uv (0.25, 0.5) gives (35, 60) and (35, 20), and so (35, 40).
// Values outside 0..1 land outside the quad.
glm::vec2 QuadPoint(const Quad& quad, glm::vec2 uv) {
  const glm::vec2 bottom = quad[0] + (quad[3] - quad[0]) * uv.x;
  const glm::vec2 top = quad[1] + (quad[2] - quad[1]) * uv.x;
  return bottom + (top - bottom) * uv.y;
}

// Screen y grows downwards, so the two lower corners are the ones with `height` added.
Quad QuadFromRect(float x, float y, float width, float height) {
  return {glm::vec2(x, y + height), glm::vec2(x, y), glm::vec2(x + width, y), glm::vec2(x + width, y + height)};
}

// Measures the bottom and left edges themselves, not a bounding box, so a turned rectangle keeps
// its true size.
glm::vec2 QuadPixelSize(const Quad& quad) {
  return {glm::length(quad[3] - quad[0]), glm::length(quad[1] - quad[0])};
}

std::vector<glm::vec2> RoundedOutline(const Quad& quad, glm::vec2 from, glm::vec2 to, float radius) {
  const glm::vec2 pixels = QuadPixelSize(quad) * glm::abs(to - from);
  // Half the shorter side is the limit at which neighbouring arcs meet without crossing: a 100 by
  // 40 part asked for radius 30 gets 20.
  const float r = std::clamp(radius, 0.0f, std::min(pixels.x, pixels.y) * 0.5f);
  std::vector<glm::vec2> points;
  // A radius this small gets plain corners. Leaving here on an empty part also keeps the division
  // by the pixel size below away from zero.
  if (r < 0.75f || pixels.x <= 0 || pixels.y <= 0) {
    for (glm::vec2 uv : {glm::vec2(from.x, from.y), glm::vec2(from.x, to.y), glm::vec2(to.x, to.y), glm::vec2(to.x, from.y)}) {
      points.push_back(QuadPoint(quad, uv));
    }
    return points;
  }
  // Dividing per axis keeps corners round in pixels although quad units are stretched: radius 10
  // in a 100 by 40 quad is (0.1, 0.25).
  const glm::vec2 ruv = glm::vec2(r) / QuadPixelSize(quad);  // the radius in quad units per axis
  // Radius 10 gives 5 steps, so 6 points a corner. The limits keep small corners curved and large
  // ones cheap.
  const int steps = std::clamp(static_cast<int>(r / 2.0f), 3, 10);
  // Corners in drawing order around the shape, each with the angle its arc starts at.
  const glm::vec2 centres[4] = {{from.x + ruv.x, from.y + ruv.y}, {from.x + ruv.x, to.y - ruv.y},
                                {to.x - ruv.x, to.y - ruv.y}, {to.x - ruv.x, from.y + ruv.y}};
  // Clockwise as seen on the screen, as ImGui's smoothed fill wants it: each arc turns by a quarter.
  const float starts[4] = {kPi * 1.5f, kPi, kPi * 0.5f, 0.0f};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= steps; ++i) {
      // Falling angles run clockwise because v points up: the first arc goes from the bottom of
      // its circle (270 degrees) to the left (180). The straight sides come from joining one arc's
      // last point to the next arc's first.
      const float a = starts[c] - (kPi * 0.5f) * static_cast<float>(i) / static_cast<float>(steps);
      points.push_back(QuadPoint(quad, centres[c] + glm::vec2(std::cos(a), std::sin(a)) * ruv));
    }
  }
  return points;
}

std::vector<glm::vec2> EllipseOutline(const Quad& quad, glm::vec2 from, glm::vec2 to) {
  const glm::vec2 pixels = QuadPixelSize(quad) * glm::abs(to - from);
  // About one point for every two pixels of the longer side: 60 pixels give 30 points.
  const int steps = std::clamp(static_cast<int>(std::max(pixels.x, pixels.y) * 0.5f), 12, 64);
  const glm::vec2 centre = (from + to) * 0.5f;
  const glm::vec2 radius = (to - from) * 0.5f;
  std::vector<glm::vec2> points;
  // Stops short of the full turn, since that point would repeat the first one.
  for (int i = 0; i < steps; ++i) {
    const float a = -2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);  // clockwise
    points.push_back(QuadPoint(quad, centre + glm::vec2(std::cos(a), std::sin(a)) * radius));
  }
  return points;
}

std::vector<glm::vec2> RadialOutline(const Quad& quad, float amount) {
  std::vector<glm::vec2> points;
  const float share = std::clamp(amount, 0.0f, 1.0f);
  // An empty outline makes FillPolygon draw nothing.
  if (share <= 0) return points;
  const glm::vec2 centre(0.5f, 0.5f);
  points.push_back(QuadPoint(quad, centre));
  // Clockwise from the top: sample the edge of the unit square, corners included, so edges stay straight.
  const float end = share * 2.0f * kPi;
  std::vector<float> angles;
  // Steps of 5 degrees. The corner angles added next can nearly repeat some of these; Distinct
  // drops the doubles when the shape is filled.
  for (float a = 0; a < end; a += 2.0f * kPi / 72.0f) angles.push_back(a);
  for (float corner : {0.25f, 0.75f, 1.25f, 1.75f}) {
    if (corner * kPi < end) angles.push_back(corner * kPi);
  }
  // The exact end is added on its own, so the sweep grows smoothly with `amount` and does not jump
  // in steps of 5 degrees.
  angles.push_back(end);
  std::sort(angles.begin(), angles.end());
  for (float a : angles) {
    const glm::vec2 d(std::sin(a), std::cos(a));
    // Stretches the direction until its larger part is 0.5, which puts the point on the square's
    // edge: at 30 degrees (0.5, 0.866) becomes (0.289, 0.5), a point on the top edge. An amount of
    // 0.25 ends at uv (1, 0.5).
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    points.push_back(QuadPoint(quad, centre + d * t));
  }
  return points;
}

void FillPolygon(ImDrawList& list, const std::vector<glm::vec2>& points, unsigned int color) {
  if (points.size() < 3 || (color & IM_COL32_A_MASK) == 0) return;
  const std::vector<ImVec2> im = Distinct(points);
  // Counted again because a tiny shape can collapse to fewer than three distinct points.
  if (im.size() < 3) return;
  // ImGui fans out from the first point, so a sweep that starts at its centre (the radial fill) works too.
  list.AddConvexPolyFilled(im.data(), static_cast<int>(im.size()), color);
}

void StrokePolygon(ImDrawList& list, const std::vector<glm::vec2>& points, unsigned int color, float width) {
  if (points.size() < 2 || (color & IM_COL32_A_MASK) == 0) return;
  const std::vector<ImVec2> im = Distinct(points);
  if (im.size() < 2) return;
  list.AddPolyline(im.data(), static_cast<int>(im.size()), color, ImDrawFlags_Closed, width);
}

namespace {

/// A point of the part (from, to) of a quad, in that part's own 0..1 terms.
glm::vec2 PartPoint(const Quad& quad, glm::vec2 from, glm::vec2 to, glm::vec2 uv) { return QuadPoint(quad, from + (to - from) * uv); }

/// The five-pointed star, point up, around the middle of the part.
std::vector<glm::vec2> StarOutline(const Quad& quad, glm::vec2 from, glm::vec2 to) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 10; ++i) {
    // Clockwise on the screen from the top point: outer and inner corners in turn.
    const float a = kPi * 0.5f - static_cast<float>(i) * kPi / 5.0f;
    const float r = i % 2 == 0 ? 0.5f : 0.21f;
    // The centre lies at v 0.47, and DrawIcon passes that same point to FillFan as the middle;
    // change both together.
    points.push_back(PartPoint(quad, from, to, {0.5f + r * std::cos(a), 0.47f + r * std::sin(a)}));
  }
  return points;
}

// Starts at the bottom tip and goes round by the left. The shape is convex, so DrawIcon can give
// it to FillPolygon.
std::vector<glm::vec2> GemOutline(const Quad& quad, glm::vec2 from, glm::vec2 to) {
  std::vector<glm::vec2> points;
  for (glm::vec2 uv : {glm::vec2(0.5f, 0.02f), glm::vec2(0.02f, 0.62f), glm::vec2(0.24f, 0.9f), glm::vec2(0.76f, 0.9f),
                       glm::vec2(0.98f, 0.62f)}) {
    points.push_back(PartPoint(quad, from, to, uv));
  }
  return points;
}

/// Triangles from a middle point, without smoothing (a star is not convex).
void FillFan(ImDrawList& list, glm::vec2 middle, const std::vector<glm::vec2>& ring, unsigned int inner, unsigned int outer) {
  if (ring.size() < 2) return;
  // The font texture's white pixel leaves the vertex colours unchanged.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  const int count = static_cast<int>(ring.size());
  // The reserved counts must match the writes below exactly: a ten-cornered star takes 30 indices
  // and 11 vertices.
  list.PrimReserve(count * 3, count + 1);
  // Read after PrimReserve, which may start a new vertex range and reset this index.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(Im(middle), white, inner);
  for (const glm::vec2& p : ring) list.PrimWriteVtx(Im(p), white, outer);
  for (int i = 0; i < count; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    // The remainder closes the ring: the last triangle of a ten-point ring joins vertices 10 and
    // 1.
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + (i + 1) % count));
  }
}

void DrawRays(ImDrawList& list, const Quad& quad, glm::vec2 from, glm::vec2 to, const engine::Color& color) {
  constexpr int kRays = 12;
  const glm::vec2 middle = PartPoint(quad, from, to, {0.5f, 0.5f});
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  for (int i = 0; i < kRays; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kRays;
    // Rays stand 30 degrees apart and this is 6.75 degrees, so each is 13.5 degrees wide with a
    // gap of 16.5.
    const float half = kPi / kRays * 0.45f;
    const glm::vec2 left = PartPoint(quad, from, to, {0.5f + 0.5f * std::cos(a - half), 0.5f + 0.5f * std::sin(a - half)});
    const glm::vec2 right = PartPoint(quad, from, to, {0.5f + 0.5f * std::cos(a + half), 0.5f + 0.5f * std::sin(a + half)});
    list.PrimReserve(3, 3);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    // Bright in the middle, gone at the tips.
    list.PrimWriteVtx(Im(middle), white, ToImColor(color));
    // Only alpha drops to 0; the colour stays the same, so the ray fades without darkening.
    list.PrimWriteVtx(Im(left), white, ToImColor(color, 0.0f));
    list.PrimWriteVtx(Im(right), white, ToImColor(color, 0.0f));
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
  }
}

void DrawLock(ImDrawList& list, const Quad& quad, glm::vec2 from, glm::vec2 to, const engine::Color& fill,
              const engine::Color& rim, float side) {
  // The shackle: an arch over the body.
  std::vector<ImVec2> arch;
  // A half turn from (0.75, 0.55) over the top at (0.5, 0.87) to (0.25, 0.55). The body, drawn
  // afterwards, reaches up to 0.6 and covers both open ends.
  for (int i = 0; i <= 16; ++i) {
    const float a = kPi * static_cast<float>(i) / 16.0f;
    arch.push_back(Im(PartPoint(quad, from, to, {0.5f + 0.25f * std::cos(a), 0.55f + 0.32f * std::sin(a)})));
  }
  list.AddPolyline(arch.data(), static_cast<int>(arch.size()), ToImColor(fill), ImDrawFlags_None, std::max(side * 0.11f, 1.5f));
  const std::vector<glm::vec2> body = RoundedOutline(quad, from + (to - from) * glm::vec2(0.1f, 0.02f),
                                                     from + (to - from) * glm::vec2(0.9f, 0.6f), side * 0.1f);
  FillPolygon(list, body, ToImColor(fill));
  StrokePolygon(list, body, ToImColor(rim, 0.9f), std::clamp(side * 0.05f, 1.0f, 3.0f));
  list.AddCircleFilled(Im(PartPoint(quad, from, to, {0.5f, 0.32f})), side * 0.08f, ToImColor(rim), 12);
}

}  // namespace

std::vector<glm::vec2> IconOutline(const SpriteIcon& icon, const Quad& quad, glm::vec2 from, glm::vec2 to) {
  if (icon.shape == IconShape::Star) return StarOutline(quad, from, to);
  if (icon.shape == IconShape::Gem) return GemOutline(quad, from, to);
  if (icon.shape == IconShape::Rays) return EllipseOutline(quad, from, to);
  const glm::vec2 pixels = QuadPixelSize(quad) * glm::abs(to - from);
  // Long bars stay rounded rectangles whatever the icon's shape.
  const bool round = icon.shape == IconShape::Circle && pixels.x < pixels.y * 1.6f && pixels.y < pixels.x * 1.6f;
  // A circle icon 40 by 20 pixels fails the 1.6 test and becomes a rounded rectangle of radius
  // 4.4.
  return round ? EllipseOutline(quad, from, to) : RoundedOutline(quad, from, to, std::min(pixels.x, pixels.y) * 0.22f);
}

void DrawIcon(ImDrawList& list, TextPainter& text, const SpriteIcon& icon, const Quad& quad, glm::vec2 from,
              glm::vec2 to, const engine::Color& tint) {
  const glm::vec2 pixels = QuadPixelSize(quad) * glm::abs(to - from);
  const float side = std::min(pixels.x, pixels.y);
  if (side < 1.0f) return;
  // The tint colours fill and rim alike; the letter further down stays white and takes only the
  // tint's alpha.
  const engine::Color fill = Multiply(icon.color, tint);
  const engine::Color rim = Multiply(icon.rim, tint);
  switch (icon.shape) {
    case IconShape::Rays:
      DrawRays(list, quad, from, to, fill);
      return;
    case IconShape::Lock:
      DrawLock(list, quad, from, to, fill, rim, side);
      return;
    case IconShape::Star: {
      // A row of stars shares the width, each a square in the middle of its share.
      const float share = (to.x - from.x) / static_cast<float>(std::max(icon.count, 1));
      // The part's height is converted to units of the quad's width so the two can be compared.
      // For three stars in a 200 by 40 quad, the share is 0.333 and the height 0.2, so each star
      // is 0.2 wide, or 40 pixels.
      const float squareUnits = std::min(share, pixels.y / std::max(QuadPixelSize(quad).x, 1.0f));
      for (int i = 0; i < std::max(icon.count, 1); ++i) {
        const float middle = from.x + share * (static_cast<float>(i) + 0.5f);
        const glm::vec2 a(middle - squareUnits * 0.5f, from.y);
        const glm::vec2 b(middle + squareUnits * 0.5f, to.y);
        const std::vector<glm::vec2> star = StarOutline(quad, a, b);
        FillFan(list, PartPoint(quad, a, b, {0.5f, 0.47f}), star, ToImColor(fill), ToImColor(fill));
        StrokePolygon(list, star, ToImColor(rim, 0.9f), std::clamp(side * 0.05f, 1.0f, 3.0f));
      }
      return;
    }
    default:
      break;
  }
  const std::vector<glm::vec2> outline = IconOutline(icon, quad, from, to);
  FillPolygon(list, outline, ToImColor(fill));
  StrokePolygon(list, outline, ToImColor(rim, 0.9f), std::clamp(side * 0.05f, 1.0f, 3.0f));
  const bool squarish = pixels.x < pixels.y * 2.2f && pixels.y < pixels.x * 2.2f;
  if (icon.initial.empty() || !squarish || side < 11.0f) return;
  const glm::vec2 a = QuadPoint(quad, {from.x, to.y});
  const glm::vec2 b = QuadPoint(quad, {to.x, from.y});
  // Text is laid out in an upright rectangle, and v runs against screen y, so the corners are
  // sorted first.
  const glm::vec2 low = glm::min(a, b);
  const glm::vec2 high = glm::max(a, b);
  TextStyle style;
  style.pixelSize = side * 0.56f;
  style.bold = true;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.wrap = false;
  const engine::Rect rect{low.x, low.y, high.x - low.x, high.y - low.y};
  const TextLayout layout = text.Layout(icon.initial, rect, style);
  // The shadow reuses the finished layout, moved down by at least a pixel, and is drawn first so
  // the letter lies over it.
  TextLayout shadow = layout;
  for (TextLine& line : shadow.lines) line.origin += glm::vec2(0, std::max(1.0f, side * 0.03f));
  text.Draw(list, shadow, ToImColor(rim, 0.8f * tint.a));
  text.Draw(list, layout, ToImColor(engine::Color{1, 1, 1, tint.a}));
}

}  // namespace app
