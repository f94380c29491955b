/*
 * Turns a sprite id such as "flag/7" into a number, the number into a design, and the design into
 * filled shapes. The design is pure arithmetic over fixed tables, so a number gives the same flag
 * each time and nothing is stored. Drawing works in coordinates from 0 to 1 within the flag and
 * paints back to front: field, then emblem. Reordering a table or changing a multiplier changes
 * the look of existing numbers.
 */
#include "app/desktop/FlagPainter.h"

#include <cmath>
#include <glm/common.hpp>
#include <vector>

#include <imgui.h>

#include "app/desktop/UnitCanvas.h"

namespace app {

namespace {
constexpr std::string_view kPrefix = "flag/";

// Invented colour sets: no flag of a real place is drawn from them on purpose.
constexpr std::array<std::array<uint32_t, 3>, 12> kPalettes{{
    {0x2BB3A3, 0xFFF1D0, 0x6B2D5C}, {0xFF7A59, 0xF5D5A0, 0x1E2A44}, {0xA3D13F, 0x23395B, 0xFFFFFF},
    {0x8C6CE0, 0xF2C12E, 0xBFF0D4}, {0x6EC6F0, 0xFFB38A, 0x2F6B3A}, {0xD6409F, 0x33363D, 0xFFE45C},
    {0xB8572E, 0xDDF2FF, 0x1F6F78}, {0xF4A6C0, 0x6B7A2A, 0xFFFBEA}, {0x2F5BD3, 0xFFC27A, 0x5A6275},
    {0x3FB58A, 0xF7F7F7, 0x8C4FD6}, {0xF28C28, 0xC9B6F2, 0x3A2A5C}, {0x45D6D0, 0x9E3B2F, 0xFFF0A8},
}};
constexpr std::array<FlagField, 8> kFields{FlagField::Bands,   FlagField::Columns, FlagField::Diagonal,
                                           FlagField::Cross,   FlagField::Wedge,   FlagField::Stripes,
                                           FlagField::Quarters, FlagField::Border};
constexpr std::array<FlagEmblem, 5> kEmblems{FlagEmblem::Star, FlagEmblem::Disc, FlagEmblem::Diamond, FlagEmblem::Ring,
                                             FlagEmblem::None};

}  // namespace

// Accepts digits only after the prefix; a bare "flag/" or a sign yields nothing. Leading zeros
// pass, so "flag/007" is 7.
std::optional<int> FlagPainter::FlagNumber(std::string_view spriteId) {
  if (spriteId.substr(0, kPrefix.size()) != kPrefix || spriteId.size() == kPrefix.size()) return std::nullopt;
  int number = 0;
  for (const char c : spriteId.substr(kPrefix.size())) {
    // The size check stops long digit runs before the int can overflow: "flag/9999" ends at the
    // third digit, when the number is already 99.
    if (c < '0' || c > '9' || number > kFlags) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number >= kFlags) return std::nullopt;
  return number;
}

FlagDesign FlagPainter::Design(int number) {
  // Fields repeat every 8 and palettes every 12 numbers: no two of the 24 flags share both.
  const auto n = static_cast<std::size_t>(number);
  FlagDesign design;
  design.field = kFields[n % kFields.size()];
  // 5 shares no factor with 12, so neighbouring numbers land far apart in the table yet all 12
  // palettes come up before one repeats. Number 7 takes entry 35 % 12 = 11.
  design.colours = kPalettes[(n * 5) % kPalettes.size()];
  // Number 13 gives (13 + 1) % 5 = 4, which is None; its field is Stripes (13 % 8 = 5), so the
  // rule below turns it into a ring.
  design.emblem = kEmblems[(n + n / 8) % kEmblems.size()];
  // A striped flag keeps a ring in its canton: plain stripes and a canton look too much like a real one.
  if (design.field == FlagField::Stripes && design.emblem == FlagEmblem::None) design.emblem = FlagEmblem::Ring;
  design.emblemColour = design.colours[2];
  return design;
}

void FlagPainter::Draw(ImDrawList& list, int number, const Quad& quad, glm::vec2 from, glm::vec2 to,
                       const engine::Color& tint) {
  const FlagDesign d = Design(number);
  const auto [a, b, c] = d.colours;
  UnitCanvas flag(list, quad, from, to, tint);
  // Defaults for an emblem in the middle of the flag; Cross, Wedge and Stripes replace them. A
  // field that moves the emblem must also set the ground it then stands on.
  glm::vec2 spot{0.5f, 0.5f};
  float size = 0.22f;
  uint32_t ground = b;  // what the emblem stands on, for a ring's hole
  switch (d.field) {
    case FlagField::Bands:
      flag.Rect(0, 0.5f, 1, 1, a);
      flag.Rect(0, 0, 1, 0.5f, b);
      break;
    case FlagField::Columns:
      flag.Rect(0, 0, 1.0f / 3, 1, a);
      flag.Rect(1.0f / 3, 0, 2.0f / 3, 1, b);
      flag.Rect(2.0f / 3, 0, 1, 1, a);
      break;
    case FlagField::Diagonal:
      flag.Fill({{0, 0}, {0, 1}, {1, 0}}, a);
      flag.Fill({{0, 1}, {1, 1}, {1, 0}}, b);
      break;
    case FlagField::Cross:
      flag.Rect(0, 0, 1, 1, a);
      // The bars overlap around (0.36, 0.5), the midpoint of 0.28 to 0.44 and of 0.42 to 0.58, and
      // the emblem is centred there.
      flag.Rect(0.28f, 0, 0.44f, 1, b);
      flag.Rect(0, 0.42f, 1, 0.58f, b);
      spot = {0.36f, 0.5f};
      size = 0.14f;
      ground = b;
      break;
    case FlagField::Wedge:
      flag.Rect(0, 0.5f, 1, 1, a);
      flag.Rect(0, 0, 1, 0.5f, b);
      // Painted over both bands. The emblem sits near the wide side at x = 0.14, since the wedge
      // narrows to a point at 0.45.
      flag.Fill({{0, 0}, {0, 1}, {0.45f, 0.5f}}, c);
      spot = {0.14f, 0.5f};
      size = 0.14f;
      ground = c;
      break;
    case FlagField::Stripes:
      // Five stripes of one fifth each; the odd count puts the first colour on both outer edges.
      for (int i = 0; i < 5; ++i) {
        flag.Rect(0, static_cast<float>(i) / 5, 1, static_cast<float>(i + 1) / 5, i % 2 == 0 ? a : b);
      }
      // Has to follow the stripes it covers. The emblem goes in its centre: half of 0.42 is 0.21,
      // and 0.75 lies midway between 0.5 and 1.
      flag.Rect(0, 0.5f, 0.42f, 1, c);
      spot = {0.21f, 0.75f};
      size = 0.16f;
      ground = c;
      break;
    case FlagField::Quarters:
      flag.Rect(0, 0.5f, 0.5f, 1, a);
      flag.Rect(0.5f, 0.5f, 1, 1, b);
      flag.Rect(0, 0, 0.5f, 0.5f, b);
      flag.Rect(0.5f, 0, 1, 0.5f, a);
      break;
    case FlagField::Border:
      flag.Rect(0, 0, 1, 1, a);
      flag.Rect(0.1f, 0.15f, 0.9f, 0.85f, b);
      break;
  }
  // On a ground of the emblem's own colour the emblem takes the field's first colour instead.
  const uint32_t ink = ground == d.emblemColour ? a : d.emblemColour;
  // On Wedge and Stripes the ground is the third colour, which is also the emblem's, so the ink
  // there is the first. Flag 12 is a wedge with palette 0: a ring in 0x2BB3A3 on 0x6B2D5C.
  switch (d.emblem) {
    case FlagEmblem::None:
      break;
    case FlagEmblem::Disc:
      flag.Fill(flag.Circle(spot, size), ink);
      break;
    case FlagEmblem::Star:
      flag.Star(spot, size * 1.2f, ink);
      break;
    case FlagEmblem::Diamond:
      flag.Diamond(spot, size * 1.1f, ink);
      break;
    case FlagEmblem::Ring:
      flag.Fill(flag.Circle(spot, size), ink);
      // The hole isn't cut out but painted over the disc in the ground colour, so it must come
      // second. At size 0.22 its radius is 0.121.
      flag.Fill(flag.Circle(spot, size * 0.55f), ground == ink ? a : ground);
      break;
  }
}

}  // namespace app
