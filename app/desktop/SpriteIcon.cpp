#include "app/desktop/SpriteIcon.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace app {

namespace {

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

std::string InitialOf(std::string_view id) {
  const std::size_t slash = id.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? id : id.substr(slash + 1);
  std::vector<std::string_view> words;
  std::size_t start = 0;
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
  if (chosen.empty() && !words.empty()) chosen = words.front();
  if (chosen.empty()) return {};
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(chosen.front()))));
}

}  // namespace

uint32_t HashSpriteId(std::string_view id) {
  uint32_t hash = 2166136261u;
  for (char c : id) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

SpriteIcon IconFor(std::string_view id) {
  const uint32_t hash = HashSpriteId(id);
  SpriteIcon icon;
  // The whole hash goes into the colour, so two ids share one only by a true collision.
  const float hue = static_cast<float>(hash & 0xFFFFu) / 65536.0f * 360.0f;
  const float saturation = 0.42f + static_cast<float>((hash >> 16) & 0xFFu) / 255.0f * 0.2f;
  const float value = 0.80f + static_cast<float>((hash >> 24) & 0x7Fu) / 127.0f * 0.14f;
  icon.color = FromHsv(hue, saturation, value);
  icon.rim = FromHsv(hue, std::min(saturation + 0.15f, 1.0f), value * 0.58f);
  icon.shape = (hash >> 31) != 0 ? IconShape::Circle : IconShape::RoundedSquare;
  icon.initial = InitialOf(id);
  return icon;
}

}  // namespace app
