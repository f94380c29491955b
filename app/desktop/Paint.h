// Small drawing helpers shared by the world and the interface: colours, quads and generated icons.
#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"

struct ImDrawList;

namespace app {

class TextPainter;
struct SpriteIcon;

/// Screen corners of a rectangle: lower left, upper left, upper right, lower right (RectTransform's order).
using Quad = std::array<glm::vec2, 4>;

[[nodiscard]] unsigned int ToImColor(const engine::Color& color, float alpha = 1.0f);
[[nodiscard]] engine::Color Multiply(const engine::Color& a, const engine::Color& b);
[[nodiscard]] engine::Color Shade(const engine::Color& color, float factor);

/// The point at (u, v) of a quad: u from its left edge to its right, v from its bottom edge to its top.
[[nodiscard]] glm::vec2 QuadPoint(const Quad& quad, glm::vec2 uv);
[[nodiscard]] Quad QuadFromRect(float x, float y, float width, float height);
[[nodiscard]] glm::vec2 QuadPixelSize(const Quad& quad);

/// A rounded rectangle's outline in a quad, between (u0, v0) and (u1, v1), corners `radius` pixels round.
[[nodiscard]] std::vector<glm::vec2> RoundedOutline(const Quad& quad, glm::vec2 from, glm::vec2 to, float radius);
/// An ellipse inscribed in the part of a quad between from and to.
[[nodiscard]] std::vector<glm::vec2> EllipseOutline(const Quad& quad, glm::vec2 from, glm::vec2 to);
/// The share `amount` of a quad, swept clockwise from its top centre around its middle.
[[nodiscard]] std::vector<glm::vec2> RadialOutline(const Quad& quad, float amount);

/// Filled convex polygon, smoothed edges.
void FillPolygon(ImDrawList& list, const std::vector<glm::vec2>& points, unsigned int color);
void StrokePolygon(ImDrawList& list, const std::vector<glm::vec2>& points, unsigned int color, float width);

/// The shape of a generated icon in the part (from, to) of a quad.
[[nodiscard]] std::vector<glm::vec2> IconOutline(const SpriteIcon& icon, const Quad& quad, glm::vec2 from, glm::vec2 to);
/// A generated sprite icon filling the part (from, to) of a quad, tinted; the initial shows when the
/// shape is roughly square and big enough to read.
void DrawIcon(ImDrawList& list, TextPainter& text, const SpriteIcon& icon, const Quad& quad, glm::vec2 from,
              glm::vec2 to, const engine::Color& tint);

}  // namespace app
