// The components of a scene by class, in scene order: what the lookups read instead of walking the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;
struct TypeFamily;

/// The object or one above it belongs to an interface (has a rectangle, canvas or widget).
[[nodiscard]] bool InInterfaceTree(const GameObject& object);
/// The object or one below it has a component that an interface shows (a widget, or a model).
[[nodiscard]] bool HoldsInterfaceParts(const GameObject& object);

/// Every component attached to an object of the scene, listed under its own class and under each
/// base class that was looked up (a family), each list in scene order: objects in the order the scene
/// took them, an object's components in attach order, as a walk of the scene meets them. Destroyed
/// components stay listed until they are freed at the end of the frame, and components of inactive
/// objects are listed too: readers skip what they do not want.
class ComponentIndex {
 public:
  using List = std::vector<Component*>;

  /// Components whose class is exactly this one. Inline: every lookup by a final class starts here.
  [[nodiscard]] const List& OfType(uint32_t typeId) const { return typeId < exact.size() ? exact[typeId] : kNone; }
  /// Components whose class is this base class or derives from it; kept up to date from the first ask on.
  [[nodiscard]] const List& OfFamily(const TypeFamily& family);

  /// Called when an object of the scene gets a component, or the scene takes an object.
  void Add(Component& component);
  /// Called before a component or its object leaves the scene.
  void Remove(Component& component);
  /// The same for many that leave together: each list closes its gaps in one pass, where taking
  /// them out one by one would move the part of the list after each.
  void Remove(const std::vector<Component*>& components);

 private:
  static inline const List kNone{};  // what a class never seen in the scene has

  struct FamilyList {
    List items;          // in scene order
    bool built = false;  // filled and kept up to date
  };

  std::vector<List> exact;                      // by component class number
  std::vector<FamilyList> families;             // by family number
  std::vector<const TypeFamily*> kept;          // the families that are built, in the order they were asked
  std::vector<std::pair<List*, std::size_t>> holes;  // the batch Remove's places, kept
  std::vector<std::pair<List*, std::size_t>> firstHoles;  // each list it touched, with its first place, kept
};

}  // namespace engine
