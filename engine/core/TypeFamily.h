// A base class of components and which component classes derive from it, learned once per class.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

/// Lookups by a base class (`GetComponent<Selectable>`, `FindObjectsOfType<Collider>`) ask whether a
/// component's class derives from it. The class tree is asked once per component class, by a dynamic
/// cast on the first component of that class met; every later answer is one table read.
struct TypeFamily {
  uint32_t id = 0;                                // position among the families, for per-scene lists
  bool (*probe)(const Component&) = nullptr;      // the class test, run once per component class
  mutable std::vector<uint8_t> verdicts;          // by component class number: 0 not asked, 1 no, 2 yes

  /// Whether the component's class is this base class or derives from it.
  [[nodiscard]] bool Includes(const Component& component) const;

 private:
  [[nodiscard]] bool Learn(uint32_t typeId, const Component& component) const;
};

namespace detail {
/// The next family number; numbers start at 0.
uint32_t NextFamilyId();
}  // namespace detail

/// The family of base class T (built on first use).
template <class T>
const TypeFamily& FamilyOf() {
  static const TypeFamily family{detail::NextFamilyId(),
                                 [](const Component& c) {
                                   if constexpr (std::is_base_of_v<T, Component>) {
                                     (void)c;
                                     return true;  // every component is one
                                   } else {
                                     return dynamic_cast<const T*>(&c) != nullptr;
                                   }
                                 },
                                 {}};
  return family;
}

}  // namespace engine
