/*
 * Paints the HUD pictures as flat shapes. PictureFor turns a sprite id into a picture through a
 * fixed table; Draw then lays a UnitCanvas over part of a quad, paints the tile and calls the
 * painter for that picture. The painters work in a unit square with v growing upward and keep no
 * state between calls. What matters is their painting order: a later shape covers an earlier one.
 */
#include "app/desktop/HudIconPainter.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/desktop/UnitCanvas.h"

namespace app {

namespace {
constexpr float kPi = 3.14159265359f;
constexpr uint32_t kPaper = 0xFFFFFF;   // the pictograms on their tiles
constexpr uint32_t kInk = 0x1E2A44;     // eyes and fine lines
constexpr uint32_t kGold = 0xFFD447;
constexpr uint32_t kGoldRim = 0xC98F12;

// The count in the type must follow the list: an entry too many does not compile, and one too few
// leaves a blank entry in the search. Two ids may share a picture, as the island's do.
constexpr std::array<std::pair<std::string_view, HudPicture>, 10> kIds{{
    {"hud/settings", HudPicture::Settings},
    {"hud/collection", HudPicture::Collection},
    {"hud/shop", HudPicture::Shop},
    {"hud/heal", HudPicture::Heal},
    {"hud/boost", HudPicture::Boost},
    {"hud/x2", HudPicture::DoubleCoins},
    {"hud/island", HudPicture::Island},
    {"icons/island", HudPicture::Island},
    {"hud/map", HudPicture::Map},
    {"ui/coin", HudPicture::Coin},
}};

/// Tile colour and rim of each picture; the coin has no tile.
struct Tile {
  uint32_t fill;
  uint32_t rim;
};

Tile TileOf(HudPicture picture) {
  switch (picture) {
    case HudPicture::Settings: return {0x5B6B8C, 0x33405C};
    case HudPicture::Collection: return {0x8E5BD9, 0x5A3596};
    case HudPicture::Shop: return {0x2BB3A3, 0x177266};
    case HudPicture::Heal: return {0xF06C8A, 0x9E2F4A};
    case HudPicture::Boost: return {0x4CC26A, 0x1F6B34};
    case HudPicture::DoubleCoins: return {0xFF8A3D, 0x7A3A10};
    case HudPicture::Island: return {0x6EC6F0, 0x2A7A9E};
    case HudPicture::Map: return {0xE0584A, 0x8E2A22};
    case HudPicture::Coin: return {0, 0};
  }
  // Reached only by a value outside the enum, since every picture returns from the switch.
  return {0, 0};
}

void Coin(UnitCanvas& c, glm::vec2 centre, float r) {
  c.Disc(centre, r, kGoldRim);
  c.Disc(centre, r * 0.84f, kGold);
  c.Disc(centre, r * 0.62f, 0xF2BE2E);
  c.Star(centre, r * 0.46f, 0xFFF1A8);
}

void Gear(UnitCanvas& c, uint32_t hole) {
  const glm::vec2 centre(0.5f, 0.5f);
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 8.0f;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    // Teeth stand 45 degrees apart and start at 0.2, inside the hub's radius of 0.27, so the disc
    // painted next hides their inner ends and no gap shows.
    c.Bar(centre + dir * 0.2f, centre + dir * 0.36f, 0.065f, kPaper);
  }
  c.Disc(centre, 0.27f, kPaper);
  c.Disc(centre, 0.11f, hole);
}

void CritletFace(UnitCanvas& c) {
  const uint32_t body = 0xFFD447;
  const uint32_t ear = 0xC98F12;
  c.Disc({0.29f, 0.7f}, 0.11f, ear);
  c.Disc({0.71f, 0.7f}, 0.11f, ear);
  c.Disc({0.5f, 0.46f}, 0.3f, body);
  c.Disc({0.4f, 0.5f}, 0.05f, kInk);
  c.Disc({0.6f, 0.5f}, 0.05f, kInk);
  c.Disc({0.5f, 0.36f}, 0.035f, 0xE0745A);
}

void Stall(UnitCanvas& c) {
  // The counter and its door under a striped awning with a scalloped edge.
  c.Rect(0.22f, 0.16f, 0.78f, 0.52f, kPaper);
  c.Rect(0.42f, 0.16f, 0.58f, 0.4f, 0x177266);
  const uint32_t stripes[2] = {0xF05A5A, kPaper};
  for (int i = 0; i < 4; ++i) {
    const float u0 = 0.16f + 0.17f * static_cast<float>(i);
    const float u1 = u0 + 0.17f;
    // Each stripe narrows upward by 0.04 on both sides: the first runs from 0.16 to 0.33 at the
    // bottom and from 0.20 to 0.29 at the top.
    c.Fill({{u0, 0.56f}, {u0 + 0.04f, 0.8f}, {u1 + 0.04f - 0.08f, 0.8f}, {u1, 0.56f}}, stripes[i % 2]);
    // The radius is half a stripe's width, so neighbouring scallops just touch.
    c.Disc({(u0 + u1) * 0.5f, 0.56f}, 0.085f, stripes[i % 2]);
  }
}

void Heart(UnitCanvas& c) {
  c.Disc({0.36f, 0.58f}, 0.17f, kPaper);
  c.Disc({0.64f, 0.58f}, 0.17f, kPaper);
  // Joins the two lobes to the point below; its top corner at 0.62 fills the notch between the
  // discs.
  c.Fill({{0.205f, 0.53f}, {0.5f, 0.17f}, {0.795f, 0.53f}, {0.5f, 0.62f}}, kPaper);
  // A small cross on the heart: healing, not love.
  c.Rect(0.46f, 0.38f, 0.54f, 0.6f, 0xF06C8A);
  // Both bars take the Heal tile's fill, which makes the cross look cut out; change the two
  // colours together.
  c.Rect(0.39f, 0.45f, 0.61f, 0.53f, 0xF06C8A);
}

void ArrowUp(UnitCanvas& c) {
  c.Fill({{0.5f, 0.86f}, {0.2f, 0.52f}, {0.8f, 0.52f}}, kPaper);
  // The shaft ends at 0.53, just inside the head's base at 0.52, so no seam shows.
  c.Rect(0.38f, 0.16f, 0.62f, 0.53f, kPaper);
  c.Star({0.78f, 0.78f}, 0.1f, kGold);
}

void Island(UnitCanvas& c) {
  c.Rounded(0.1f, 0.12f, 0.9f, 0.34f, 0.1f, 0x3D7BE0, 0x3D7BE0);  // the sea
  c.Fill({{0.16f, 0.3f}, {0.3f, 0.42f}, {0.7f, 0.42f}, {0.84f, 0.3f}}, 0xF5D9A0);
  c.Bar({0.52f, 0.4f}, {0.46f, 0.72f}, 0.028f, 0x8A5A2E);
  for (const glm::vec2 tip : {glm::vec2(0.24f, 0.64f), glm::vec2(0.7f, 0.66f), glm::vec2(0.36f, 0.84f), glm::vec2(0.62f, 0.84f)}) {
    // A leaf is a triangle from the trunk's top to its tip, with the midpoint raised by 0.05 to
    // arch it: for the tip (0.24, 0.64) the third corner is (0.35, 0.74).
    c.Fill({{0.46f, 0.74f}, tip, (tip + glm::vec2(0.46f, 0.74f)) * 0.5f + glm::vec2(0, 0.05f)}, 0x3FB58A);
  }
}
// A folded map with the way back drawn on it: the button that returns to the island chain.
void Map(UnitCanvas& c) {
  c.Fill({{0.14f, 0.22f}, {0.38f, 0.16f}, {0.38f, 0.8f}, {0.14f, 0.86f}}, 0xF5E6C4);
  c.Fill({{0.38f, 0.16f}, {0.62f, 0.22f}, {0.62f, 0.86f}, {0.38f, 0.8f}}, 0xE8D3A6);
  c.Fill({{0.62f, 0.22f}, {0.86f, 0.16f}, {0.86f, 0.8f}, {0.62f, 0.86f}}, 0xF5E6C4);
  for (const auto& [a, b] : {std::pair{glm::vec2(0.22f, 0.32f), glm::vec2(0.34f, 0.44f)},
                             std::pair{glm::vec2(0.42f, 0.5f), glm::vec2(0.54f, 0.42f)},
                             std::pair{glm::vec2(0.62f, 0.5f), glm::vec2(0.7f, 0.6f)}}) {
    c.Bar(a, b, 0.035f, 0x3D7BE0);
  }
  c.Bar({0.72f, 0.64f}, {0.8f, 0.74f}, 0.04f, 0xC0392B);
  c.Bar({0.8f, 0.64f}, {0.72f, 0.74f}, 0.04f, 0xC0392B);
}
}  // namespace

std::optional<HudPicture> HudIconPainter::PictureFor(std::string_view spriteId) {
  for (const auto& [id, picture] : kIds) {
    if (id == spriteId) return picture;
  }
  return std::nullopt;
}

void HudIconPainter::Draw(ImDrawList& list, HudPicture picture, const Quad& quad, glm::vec2 from, glm::vec2 to,
                          const engine::Color& tint) {
  UnitCanvas c(list, quad, from, to, tint);
  // The coin has no tile, so it leaves before one is painted.
  if (picture == HudPicture::Coin) {
    Coin(c, {0.5f, 0.5f}, 0.48f);
    return;
  }
  const Tile tile = TileOf(picture);
  c.Rounded(0.02f, 0.02f, 0.98f, 0.98f, 0.22f, tile.fill, tile.rim);
  switch (picture) {
    // The gear's hole is painted in the tile's fill, as nothing can be cut out of shapes already
    // drawn.
    case HudPicture::Settings: Gear(c, tile.fill); break;
    case HudPicture::Collection: CritletFace(c); break;
    case HudPicture::Shop: Stall(c); break;
    case HudPicture::Heal: Heart(c); break;
    case HudPicture::Boost: ArrowUp(c); break;
    case HudPicture::DoubleCoins:
      Coin(c, {0.4f, 0.58f}, 0.24f);
      Coin(c, {0.6f, 0.4f}, 0.24f);
      break;
    case HudPicture::Island: Island(c); break;
    case HudPicture::Map: Map(c); break;
    // Handled above; listed so that the switch names every picture.
    case HudPicture::Coin: break;
  }
}

}  // namespace app
