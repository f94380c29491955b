// Value types that content refers to by name: data assets, templates, sprites and sounds.
#pragma once

#include <string_view>

#include <memory>

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
template <class T>
class Fields;

/// Base of shared data records loaded from content (one file each); they live for the whole run.
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  [[nodiscard]] const std::string& GetAssetPath() const { return assetPath; }
  [[nodiscard]] const std::string& GetName() const { return assetName; }
  void SetAssetIdentity(std::string path, std::string name) {
    assetPath = std::move(path);
    assetName = std::move(name);
  }

 private:
  std::string assetPath;  // content path, e.g. "critlets/Sparky"
  std::string assetName;  // file name without folder and extension
};

/// Reference to a data asset of type T; null when unset.
template <class T>
struct AssetRef {
  T* asset = nullptr;  // owned by the content library
  [[nodiscard]] T* Get() const { return asset; }
  T* operator->() const { return asset; }
  [[nodiscard]] explicit operator bool() const { return asset != nullptr; }
  bool operator==(const AssetRef&) const = default;
};

/// A template object (an object tree to copy with Instantiate), referred to by name in content.
struct Template {
  Ref<GameObject> object;  // root of the template tree, held by the template store
  [[nodiscard]] GameObject* Get() const;
  [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
};

/// A sprite by id; the front end draws an icon generated from the id.
struct SpriteId {
  std::string id;  // empty: no sprite
  [[nodiscard]] bool IsSet() const { return !id.empty(); }
  bool operator==(const SpriteId&) const = default;
};

/// Text that copies share instead of copying: a one-shot sound copied at every hit carries its clip's
/// name without asking the heap for a new string. Reads as a const std::string.
class SharedText {
 public:
  SharedText() = default;
  SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT: stands in for a string
  SharedText(std::string text)                                      // NOLINT
      : shared(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  SharedText& operator=(std::string text) { return *this = SharedText(std::move(text)); }
  SharedText& operator=(const char* text) { return *this = SharedText(text); }

  [[nodiscard]] const std::string& str() const {
    static const std::string none;
    return shared ? *shared : none;
  }
  operator const std::string&() const { return str(); }  // NOLINT
  [[nodiscard]] bool empty() const { return !shared; }
  bool operator==(const SharedText& other) const { return str() == other.str(); }
  bool operator==(std::string_view other) const { return str() == other; }

 private:
  std::shared_ptr<const std::string> shared;  // null when empty
};

/// A sound clip by id.
struct SoundId {
  SharedText id;  // empty: no clip
  [[nodiscard]] bool IsSet() const { return !id.empty(); }
  bool operator==(const SoundId&) const = default;
};

}  // namespace engine
