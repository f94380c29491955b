// Type descriptor of a data asset class: its name, factory and declared fields.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Assets.h"
#include "engine/core/Fields.h"

namespace engine {

struct AssetType {
  std::string name;                                  // as written in content ("type")
  std::unique_ptr<DataAsset> (*create)() = nullptr;  // a default-constructed instance
  void* (*toOwner)(DataAsset*) = nullptr;            // the most-derived pointer fields are addressed from
  FieldList fields;                                  // declared fields
};

template <class T>
const AssetType& AssetTypeOf() {
  static_assert(std::is_base_of_v<DataAsset, T>, "AssetTypeOf<T> takes data asset classes");
  static const AssetType type = [] {
    AssetType t;
    t.name = T::TypeName;
    t.create = []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); };
    t.toOwner = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
    if constexpr (DeclaresFields<T>) {
      Fields<T> builder(t.fields, nullptr);
      T::Declare(builder);
    }
    return t;
  }();
  return type;
}

/// Data asset classes by content name.
class AssetRegistry {
 public:
  template <class T>
  void Add() {
    types[AssetTypeOf<T>().name] = &AssetTypeOf<T>();
  }
  [[nodiscard]] const AssetType* Find(std::string_view name) const {
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
  }
  static AssetRegistry& Global();

 private:
  std::map<std::string, const AssetType*, std::less<>> types;
};

}  // namespace engine
