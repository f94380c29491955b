/*
 * Turns keys into their script names and back through one shared table.
 */
#include "engine/input/Key.h"

namespace engine {

std::string_view KeyName(Key key) {
  const int index = static_cast<int>(key);
  if (index < 0 || index >= kKeyCount) return "?";
  // Indexing by value works because Key.h asserts that entries follow enum order.
  return EnumNames<Key>::entries[index].name;
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (const EnumEntry& entry : EnumNames<Key>::entries) {
    if (name == entry.name) return static_cast<Key>(entry.value);
  }
  return std::nullopt;
}

}  // namespace engine
