// Type descriptor of a component class: its name, factory, declared fields and handlers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/ValueType.h"

namespace engine {

class Component;
class Collider;

struct ComponentType {
  std::string name;                                   // as written in content
  uint32_t id = 0;                                    // small number of the class in this run, from 1
  std::unique_ptr<Component> (*create)() = nullptr;   // a default-constructed instance
  void* (*toOwner)(Component*) = nullptr;             // the most-derived pointer that fields are addressed from
  FieldList fields;                                   // declared fields, in declaration order
  FieldList refFields;                                // those that hold references, which a copy points into itself
  HandlerList handlers;                               // named handlers for content bindings
  bool hasUpdate = false;                             // overrides Update
  bool hasLateUpdate = false;                         // overrides LateUpdate
  bool hasTriggers = false;                           // overrides a trigger contact step
  bool hasApplicationEvents = false;                  // overrides OnApplicationPause or OnApplicationQuit
  bool interfaceTree = false;                         // part of an interface tree (rectangles, canvases, widgets)
  bool interfaceModel = false;                        // drawn as a model when it stands on an interface
  bool interfaceRoot = false;                         // starts an interface tree of its own (canvases)
};

namespace detail {
/// The next component class number; numbers start at 1.
uint32_t NextComponentTypeId();

template <class T>
ComponentType MakeComponentType() {
  ComponentType type;
  type.name = T::TypeName;
  type.id = NextComponentTypeId();
  type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  type.toOwner = [](Component* c) -> void* { return static_cast<T*>(c); };
  if constexpr (DeclaresFields<T>) {
    Fields<T> builder(type.fields, &type.handlers);
    T::Declare(builder);
  }
  for (const FieldInfo& field : type.fields) {
    if (HoldsRefs(*field.type)) type.refFields.push_back(field);
  }
  type.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  type.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  type.hasTriggers = !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                     !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                     !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
  type.hasApplicationEvents = !std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)> ||
                              !std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>;
  if constexpr (requires { T::kInterfaceTree; }) type.interfaceTree = T::kInterfaceTree;
  if constexpr (requires { T::kInterfaceModel; }) type.interfaceModel = T::kInterfaceModel;
  if constexpr (requires { T::kInterfaceRoot; }) type.interfaceRoot = T::kInterfaceRoot;
  return type;
}
}  // namespace detail

/// The descriptor of component class T (built on first use).
template <class T>
const ComponentType& TypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "TypeOf<T> takes component classes");
  static const ComponentType type = detail::MakeComponentType<T>();
  return type;
}

/// Component classes by content name, for loading scenes and templates.
class ComponentRegistry {
 public:
  template <class T>
  void Add() {
    Add(TypeOf<T>());
  }
  void Add(const ComponentType& type) { types[type.name] = &type; }
  [[nodiscard]] const ComponentType* Find(std::string_view name) const {
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
  }
  [[nodiscard]] const std::map<std::string, const ComponentType*, std::less<>>& All() const { return types; }

  /// The registry the content loader and tools use.
  static ComponentRegistry& Global();

 private:
  std::map<std::string, const ComponentType*, std::less<>> types;
};

}  // namespace engine
