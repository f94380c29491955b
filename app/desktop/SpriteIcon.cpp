/*
 * Chooses colours, a shape and sometimes a letter for a sprite id. IconFor first searches a fixed
 * table of set colours, shapes and counts; another id is hashed, the hash's bits give its colours
 * and shape, and InitialOf supplies the letter. Nothing is kept between calls, so an id gets the
 * same icon each time.
 */
#include "app/desktop/SpriteIcon.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/desktop/UnitCanvas.h"

namespace app {

namespace {

// Hue is in degrees and not negative, the others 0..1. Hue 90, saturation 0.5, value 0.8: h = 1.5,
// c = 0.4, x = 0.2, m = 0.4, so sector 1 gives (0.6, 0.8, 0.4).
engine::Color FromHsv(float hue, float saturation, float value) {
  const float h = std::fmod(hue, 360.0f) / 60.0f;
  const float c = value * saturation;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = value - c;
  float r = 0;
  float g = 0;
  float b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

// Whole words only, ignoring case: "BTN" matches, "buttons" does not. The list must stay lower
// case, since only the word's letters are lowered.
bool IsGenericWord(std::string_view word) {
  static constexpr std::array<std::string_view, 10> kGeneric = {"icon", "icons", "ui", "img", "image", "sprite",
                                                                "spr", "btn", "button", "bg"};
  for (std::string_view generic : kGeneric) {
    if (word.size() != generic.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(word[i])) == generic[i];
    }
    if (same) return true;
  }
  return false;
}

// For "ui/icon_sword-2" the part after the slash splits into icon, sword and 2; the generic word
// is passed over and the result is "S".
std::string InitialOf(std::string_view id) {
  const std::size_t slash = id.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? id : id.substr(slash + 1);
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Runs one step past the end to close the last word; the length test comes first, so no
  // character is read there.
  for (std::size_t i = 0; i <= last.size(); ++i) {
    const bool cut = i == last.size() || !std::isalnum(static_cast<unsigned char>(last[i]));
    if (!cut) continue;
    if (i > start) words.push_back(last.substr(start, i - start));
    start = i + 1;
  }
  std::string_view chosen;
  for (std::string_view word : words) {
    if (!IsGenericWord(word)) {
      chosen = word;
      break;
    }
  }
  // With generic words only, the first one serves: "ui/btn-bg" gives "B". A name without letters
  // or digits gives no initial.
  if (chosen.empty() && !words.empty()) chosen = words.front();
  if (chosen.empty()) return {};
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(chosen.front()))));
}

// The id is compared whole and with case; a row that leaves out `count` gets one shape.
struct Fixed {
  std::string_view id;
  IconShape shape;
  uint32_t color;  // fill, 0xRRGGBB
  uint32_t rim;    // border
  int count = 1;   // shapes side by side
};

// The screens choose between these by sprite (a level-up or an evolution, a form reached or not),
// so their colours carry meaning and never come from a hash.
constexpr std::array<Fixed, 37> kFixed{{
    {"ui/button-green", IconShape::RoundedSquare, 0x4CC26A, 0x1F6B34},
    {"ui/button-blue", IconShape::RoundedSquare, 0x3D7BE0, 0x244E96},
    {"ui/button-pink", IconShape::RoundedSquare, 0xEC5BD6, 0x7A1F6E},
    {"ui/button-orange", IconShape::RoundedSquare, 0xFF9A3D, 0x7A3A10},
    {"ui/star-on", IconShape::Star, 0xFFD447, 0xA8761A},
    {"ui/star-off", IconShape::Star, 0xD3D8E2, 0x8A93A8},
    {"ui/stars-1", IconShape::Star, 0xFFD447, 0xA8761A, 1},
    {"ui/stars-2", IconShape::Star, 0xFFD447, 0xA8761A, 2},
    {"ui/stars-3", IconShape::Star, 0xFFD447, 0xA8761A, 3},
    {"ui/rays", IconShape::Rays, 0xFFF6C8, 0xFFF6C8},
    {"ui/glow", IconShape::Circle, 0xFFFFFF, 0xFFFFFF},
    {"ui/lock", IconShape::Lock, 0xE4E8F2, 0x1E2A44},
    {"ui/cell", IconShape::RoundedSquare, 0xFFFFFF, 0xC9D0E0},
    {"ui/cell-team", IconShape::RoundedSquare, 0xFFE58A, 0xD9A400},
    {"rarity/Common-back", IconShape::RoundedSquare, 0x5E9E6E, 0x3B6B47},
    {"rarity/Rare-back", IconShape::RoundedSquare, 0x3D7BE0, 0x244E96},
    {"rarity/Epic-back", IconShape::RoundedSquare, 0x8E5BD9, 0x5A3596},
    {"rarity/Legendary-back", IconShape::RoundedSquare, 0xE0A21E, 0x9A6A0C},
    {"rarity/Diamond-back", IconShape::RoundedSquare, 0x4FB8E0, 0x2A7A9E},
    {"rarity/Common", IconShape::Gem, 0xB8E6C2, 0x3B6B47},
    {"rarity/Rare", IconShape::Gem, 0x9CC4FF, 0x244E96},
    {"rarity/Epic", IconShape::Gem, 0xD5B8FF, 0x5A3596},
    {"rarity/Legendary", IconShape::Gem, 0xFFE07A, 0x9A6A0C},
    {"rarity/Diamond", IconShape::Gem, 0xD9F6FF, 0x2A7A9E},
    // The daily gifts' day marks: a day still ahead, the day to claim now, a day claimed.
    {"gift/ahead", IconShape::RoundedSquare, 0xFFFFFF, 0xC9D0E0},
    {"gift/ready", IconShape::RoundedSquare, 0xFFC93C, 0xD98A00},
    {"gift/claimed", IconShape::RoundedSquare, 0xA6E3B5, 0x2E9A4E},
    // The path bar: a shape per kind of step, grey ahead, gold once reached, green once done.
    {"path/island", IconShape::Circle, 0xC9D0E0, 0x8A93A8},
    {"path/island-now", IconShape::Circle, 0xFFD447, 0xA8761A},
    {"path/island-done", IconShape::Circle, 0x4CC26A, 0x1F6B34},
    {"path/critlet", IconShape::RoundedSquare, 0xC9D0E0, 0x8A93A8},
    {"path/critlet-now", IconShape::RoundedSquare, 0xFFD447, 0xA8761A},
    {"path/critlet-done", IconShape::RoundedSquare, 0x4CC26A, 0x1F6B34},
    {"path/boss", IconShape::Gem, 0xC9D0E0, 0x8A93A8},
    {"path/boss-now", IconShape::Gem, 0xFFD447, 0xA8761A},
    {"path/boss-done", IconShape::Gem, 0x4CC26A, 0x1F6B34},
    {"path/mark", IconShape::Star, 0x4CC26A, 0x1F6B34},
}};

}  // namespace

// A miss leaves `icon` untouched, so IconFor can go on filling it. A hit also clears the initial,
// so a reused icon keeps no old letter.
bool FixedIcon(std::string_view id, SpriteIcon& icon) {
  for (const Fixed& fixed : kFixed) {
    if (fixed.id != id) continue;
    icon.color = HexColor(fixed.color);
    icon.rim = HexColor(fixed.rim);
    icon.shape = fixed.shape;
    icon.count = fixed.count;
    icon.initial.clear();
    return true;
  }
  return false;
}

// 32-bit FNV-1a; the multiplication is meant to wrap. A change here would alter the look of ids
// outside the table.
uint32_t HashSpriteId(std::string_view id) {
  uint32_t hash = 2166136261u;
  for (char c : id) {
    // The cast gives bytes above 127 the same value whether char is signed or not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

SpriteIcon IconFor(std::string_view id) {
  SpriteIcon icon;
  if (FixedIcon(id, icon)) return icon;
  const uint32_t hash = HashSpriteId(id);
  // The whole hash goes into the colour, so two ids share one only by a true collision.
  const float hue = static_cast<float>(hash & 0xFFFFu) / 65536.0f * 360.0f;
  // Bits 16 to 23 give a saturation of 0.42 to 0.62.
  const float saturation = 0.42f + static_cast<float>((hash >> 16) & 0xFFu) / 255.0f * 0.2f;
  // Bits 24 to 30 give a value of 0.80 to 0.94; bit 31 is left for the shape.
  const float value = 0.80f + static_cast<float>((hash >> 24) & 0x7Fu) / 127.0f * 0.14f;
  icon.color = FromHsv(hue, saturation, value);
  // Same hue, stronger and darker, so the border stands out: value 0.9 becomes about 0.52.
  icon.rim = FromHsv(hue, std::min(saturation + 0.15f, 1.0f), value * 0.58f);
  icon.shape = (hash >> 31) != 0 ? IconShape::Circle : IconShape::RoundedSquare;
  icon.initial = InitialOf(id);
  return icon;
}

}  // namespace app
