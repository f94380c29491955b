// Paints convex shapes given in a picture's own units (u right, v up, both 0 to 1) into a part of a
// quad, tinted: the flags and the HUD's pictures are drawn with it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <glm/vec2.hpp>

#include "app/desktop/Paint.h"
#include "engine/math/Color.h"

struct ImDrawList;

namespace app {

[[nodiscard]] engine::Color HexColor(uint32_t rgb);

class UnitCanvas {
 public:
  UnitCanvas(ImDrawList& list, const Quad& quad, glm::vec2 from, glm::vec2 to, const engine::Color& tint);

  void Fill(std::initializer_list<glm::vec2> uv, uint32_t rgb) { Fill(std::vector<glm::vec2>(uv), rgb); }
  void Fill(const std::vector<glm::vec2>& uv, uint32_t rgb);
  void Stroke(const std::vector<glm::vec2>& uv, uint32_t rgb, float widthInHeights);
  void Rect(float u0, float v0, float u1, float v1, uint32_t rgb);
  /// A rectangle whose corners are `radius` picture heights round.
  void Rounded(float u0, float v0, float u1, float v1, float radius, uint32_t rgb, uint32_t rim);
  /// A round shape of radius r (in picture heights) that stays round on a wide part.
  [[nodiscard]] std::vector<glm::vec2> Circle(glm::vec2 centre, float r, int sides = 28) const;
  void Disc(glm::vec2 centre, float r, uint32_t rgb) { Fill(Circle(centre, r), rgb); }
  /// A bar of half-width w (picture heights) from a to b.
  void Bar(glm::vec2 a, glm::vec2 b, float w, uint32_t rgb);
  void Star(glm::vec2 centre, float r, uint32_t rgb);
  void Diamond(glm::vec2 centre, float r, uint32_t rgb);
  /// Picture heights in pixels, for widths that should look the same at any size.
  [[nodiscard]] float HeightPixels() const { return heightPixels; }

 private:
  [[nodiscard]] glm::vec2 At(glm::vec2 uv) const;

  ImDrawList& list;
  Quad quad;
  glm::vec2 from;
  glm::vec2 to;
  engine::Color tint;
  float aspect = 1;        // width over height in pixels
  float heightPixels = 0;  // the part's height on the screen
};

}  // namespace app
