/*
 * Turns a text resource into a list of names and draws one of them at random.
 */
#include "game/battles/Nicknames.h"

#include "engine/content/Resources.h"
#include "engine/core/Random.h"

namespace critlets {

std::vector<std::string> Nicknames::Load() { return Split(engine::Resources::Text("Nicknames")); }

std::vector<std::string> Nicknames::Split(std::string_view text) {
  std::vector<std::string> names;
  // Without this return an empty text would give one empty name instead of an empty list.
  if (text.empty()) return names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // The piece after the last line feed counts too: "a\nb\n" gives three names, the third one
    // empty.
    names.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

std::string Nicknames::Draw(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  return names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace critlets
