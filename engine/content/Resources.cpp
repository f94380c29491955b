/*
 * Copies text resources out of the current library, whole or by line; without a library the result
 * is empty.
 */
#include "engine/content/Resources.h"

#include <sstream>

namespace engine {

std::string Resources::Text(std::string_view name) {
  const ContentLibrary* library = ContentLibrary::Current();
  const std::string* text = library ? library->FindText(name) : nullptr;
  return text ? *text : std::string();
}

std::vector<std::string> Resources::Lines(std::string_view name) {
  std::vector<std::string> lines;
  std::istringstream in(Text(name));
  std::string line;
  while (std::getline(in, line)) {
    // Stripped before the empty check, so a blank line ending in CRLF is dropped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace engine
