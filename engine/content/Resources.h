// Text resources and resource folders of the current content, looked up by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentLibrary.h"

namespace engine {

class Resources {
 public:
  /// The text resource (e.g. "Nicknames"); empty when there is none.
  [[nodiscard]] static std::string Text(std::string_view name);
  /// The text resource split into its non-empty lines.
  [[nodiscard]] static std::vector<std::string> Lines(std::string_view name);
  /// Every asset of type T in the resource folder, in a stable order.
  template <class T>
  [[nodiscard]] static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> result;
    if (const ContentLibrary* library = ContentLibrary::Current()) {
      for (DataAsset* asset : library->Folder(folder)) {
        if (auto* typed = dynamic_cast<T*>(asset)) result.push_back(typed);
      }
    }
    return result;
  }
  /// A data asset by path, or null.
  template <class T>
  [[nodiscard]] static T* Load(std::string_view path) {
    const ContentLibrary* library = ContentLibrary::Current();
    return library ? dynamic_cast<T*>(library->FindAsset(path)) : nullptr;
  }
};

}  // namespace engine
