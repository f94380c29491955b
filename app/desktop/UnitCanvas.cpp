/*
 * Turns shapes in picture units into filled or stroked screen polygons. Points are mapped into the
 * part between from and to, then onto the quad, and colours are multiplied by the tint. Radii and
 * widths are in picture heights, so their horizontal share is divided by the aspect the
 * constructor works out.
 */
#include "app/desktop/UnitCanvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace app {

namespace {
constexpr float kPi = 3.14159265359f;
}  // namespace

// Takes 0xRRGGBB and gives full alpha: 0xFF8000 becomes about (1, 0.5, 0, 1).
engine::Color HexColor(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

UnitCanvas::UnitCanvas(ImDrawList& drawList, const Quad& q, glm::vec2 f, glm::vec2 t, const engine::Color& colour)
    : list(drawList), quad(q), from(f), to(t), tint(colour) {
  // The size of the part, not of the quad: half the width of a 200 by 100 quad is 100 by 100,
  // aspect 1. The absolute value keeps it positive when from and to are swapped.
  const glm::vec2 pixels = QuadPixelSize(quad) * glm::abs(to - from);
  aspect = pixels.y > 0 ? pixels.x / pixels.y : 1.0f;
  heightPixels = pixels.y;
}

glm::vec2 UnitCanvas::At(glm::vec2 uv) const { return QuadPoint(quad, from + (to - from) * uv); }

void UnitCanvas::Fill(const std::vector<glm::vec2>& uv, uint32_t rgb) {
  std::vector<glm::vec2> points;
  points.reserve(uv.size());
  for (glm::vec2 p : uv) points.push_back(At(p));
  FillPolygon(list, points, ToImColor(Multiply(HexColor(rgb), tint)));
}

void UnitCanvas::Stroke(const std::vector<glm::vec2>& uv, uint32_t rgb, float widthInHeights) {
  std::vector<glm::vec2> points;
  points.reserve(uv.size());
  for (glm::vec2 p : uv) points.push_back(At(p));
  StrokePolygon(list, points, ToImColor(Multiply(HexColor(rgb), tint)), std::max(1.0f, widthInHeights * heightPixels));
}

void UnitCanvas::Rect(float u0, float v0, float u1, float v1, uint32_t rgb) {
  Fill({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}}, rgb);
}

void UnitCanvas::Rounded(float u0, float v0, float u1, float v1, float radius, uint32_t rgb, uint32_t rim) {
  // RoundedOutline works on the quad itself, so the corners are mapped here without At and the
  // radius is turned into pixels.
  const std::vector<glm::vec2> shape =
      RoundedOutline(quad, from + (to - from) * glm::vec2(u0, v0), from + (to - from) * glm::vec2(u1, v1), radius * heightPixels);
  FillPolygon(list, shape, ToImColor(Multiply(HexColor(rgb), tint)));
  StrokePolygon(list, shape, ToImColor(Multiply(HexColor(rim), tint), 0.9f), std::clamp(heightPixels * 0.04f, 1.0f, 3.0f));
}

std::vector<glm::vec2> UnitCanvas::Circle(glm::vec2 centre, float r, int sides) const {
  std::vector<glm::vec2> points;
  points.reserve(static_cast<std::size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    // On a part of 200 by 100 pixels, r = 0.25 is 25 pixels each way, which is 0.125 of the width.
    points.push_back(centre + glm::vec2(std::cos(a) * r / aspect, std::sin(a) * r));
  }
  return points;
}

void UnitCanvas::Bar(glm::vec2 a, glm::vec2 b, float w, uint32_t rgb) {
  glm::vec2 along = b - a;
  // Measured in heights on both axes, so that the side vector is at right angles on the screen;
  // its x is turned back into widths below.
  along.x *= aspect;
  // Equal ends have no direction, and normalising a zero vector would give NaN.
  if (glm::length(along) < 1e-6f) return;
  along = glm::normalize(along);
  const glm::vec2 side(-along.y * w / aspect, along.x * w);
  Fill({a - side, b - side, b + side, a + side}, rgb);
}

void UnitCanvas::Star(glm::vec2 centre, float r, uint32_t rgb) {
  // Five points, each a triangle on the inner pentagon, which is filled too: every piece is convex.
  std::vector<glm::vec2> inner;
  const float ri = r * 0.42f;
  for (int i = 0; i < 5; ++i) {
    // The first tip points straight up; b and c are the inner corners 36 degrees to either side of
    // it.
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5.0f;
    const float b = a + kPi / 5;
    inner.push_back(centre + glm::vec2(std::cos(b) * ri / aspect, std::sin(b) * ri));
    const glm::vec2 tip = centre + glm::vec2(std::cos(a) * r / aspect, std::sin(a) * r);
    const float c = a - kPi / 5;
    Fill({centre + glm::vec2(std::cos(c) * ri / aspect, std::sin(c) * ri), tip,
          centre + glm::vec2(std::cos(b) * ri / aspect, std::sin(b) * ri)},
         rgb);
  }
  Fill(inner, rgb);
}

void UnitCanvas::Diamond(glm::vec2 centre, float r, uint32_t rgb) {
  Fill({centre + glm::vec2(0, -r), centre + glm::vec2(-r * 0.7f / aspect, 0), centre + glm::vec2(0, r),
        centre + glm::vec2(r * 0.7f / aspect, 0)},
       rgb);
}

}  // namespace app
