/*
 * Keeps component pointers in sorted lists, one per class number and one per base class that was
 * looked up, and finds places in them by binary search. Adding or removing a component updates its
 * class list and the built family lists it belongs to, then reports a change that concerns an
 * interface to the engine. The sort key is worked out afresh at each search, so a component's key
 * must not change while it is listed.
 */
#include "engine/core/ComponentIndex.h"

#include <algorithm>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

/// Scene order as one number: the object's place in its scene, then the component's on its object.
uint64_t OrderOf(const Component& c) {
  // The low 24 bits hold the attach order and the bits above them the object's place, so objects
  // compare first: place 3 with attach order 2 gives 3 * 16777216 + 2 = 50331650.
  return (c.GetGameObject().SceneOrder() << 24) | (c.AttachOrder() & 0xFFFFFFu);
}

bool Before(const Component* a, uint64_t order) { return OrderOf(*a) < order; }

void Insert(ComponentIndex::List& list, Component& c) {
  const uint64_t order = OrderOf(c);
  // Almost always the newest: a new object, or a new component on the newest object.
  if (list.empty() || OrderOf(*list.back()) < order) {
    list.push_back(&c);
    return;
  }
  list.insert(std::lower_bound(list.begin(), list.end(), order, Before), &c);
}

/// Where c stands in the list, or nothing.
std::optional<std::size_t> Place(const ComponentIndex::List& list, const Component& c) {
  if (!list.empty() && list.back() == &c) return list.size() - 1;
  // The search needs a sorted list without null entries, since Before reads each component it
  // meets. It lands on the first entry not ordered before c, which may be another component, hence
  // the pointer test.
  const auto it = std::lower_bound(list.begin(), list.end(), OrderOf(c), Before);
  if (it == list.end() || *it != &c) return std::nullopt;
  return static_cast<std::size_t>(it - list.begin());
}

void Erase(ComponentIndex::List& list, const Component& c) {
  if (const auto at = Place(list, c)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at));
}

void TouchInterface(const Component& c) {
  const ComponentType& type = c.Type();
  const GameObject& owner = c.GetGameObject();
  // A tree part passes on its flag alone; only a model needs the walk up through its parents.
  if (!type.interfaceTree && !(type.interfaceModel && InInterfaceTree(owner))) return;
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  engine->TouchInterface(owner);
  // A canvas starts or ends a tree of its own: the tree above it gains or loses what is below.
  if (type.interfaceRoot) {
    if (const Transform* parent = owner.GetTransform().GetParent()) engine->TouchInterface(parent->GetGameObject());
  }
}

}  // namespace

bool InInterfaceTree(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      if (component->Type().interfaceTree) return true;
    }
  }
  return false;
}

bool HoldsInterfaceParts(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (component->Type().interfaceTree || component->Type().interfaceModel) return true;
  }
  for (const Transform* child : object.GetTransform().Children()) {
    if (HoldsInterfaceParts(child->GetGameObject())) return true;
  }
  return false;
}

uint32_t detail::NextComponentTypeId() {
  static uint32_t next = 1;
  return next++;
}

uint32_t detail::NextFamilyId() {
  static uint32_t next = 0;
  return next++;
}

bool TypeFamily::Learn(uint32_t typeId, const Component& component) const {
  if (verdicts.size() <= typeId) verdicts.resize(typeId + 1, 0);
  const bool yes = probe(component);
  // 0 means not yet asked, 1 no and 2 yes; Includes comes here only for a 0 or a number past the
  // end.
  verdicts[typeId] = yes ? 2 : 1;
  return yes;
}

const ComponentIndex::List& ComponentIndex::OfFamily(const TypeFamily& family) {
  if (families.size() <= family.id) families.resize(family.id + 1);
  FamilyList& list = families[family.id];
  if (list.built) return list.items;
  // Every component of a class is in the family or none is: one test per class.
  for (const List& members : exact) {
    if (!members.empty() && family.Includes(*members.front())) {
      list.items.insert(list.items.end(), members.begin(), members.end());
    }
  }
  // Each class list is sorted by itself, but joined they are not: keys 1, 5 and 2, 3 arrive as 1,
  // 5, 2, 3.
  std::sort(list.items.begin(), list.items.end(),
            [](const Component* a, const Component* b) { return OrderOf(*a) < OrderOf(*b); });
  list.built = true;
  kept.push_back(&family);
  return list.items;
}

void ComponentIndex::Add(Component& component) {
  const uint32_t typeId = component.TypeId();
  if (exact.size() <= typeId) exact.resize(typeId + 1);
  Insert(exact[typeId], component);
  // Families not asked for yet are passed over; OfFamily takes this component from the class lists
  // when it builds theirs.
  for (const TypeFamily* family : kept) {
    if (family->Includes(component)) Insert(families[family->id].items, component);
  }
  TouchInterface(component);
}

void ComponentIndex::Remove(const std::vector<Component*>& components) {
  // Every place is found before the first entry goes, so that the searches meet no gap.
  holes.clear();
  const auto note = [&](List& list, const Component& c) {
    if (const auto at = Place(list, c)) holes.emplace_back(&list, *at);
  };
  for (Component* component : components) {
    const uint32_t typeId = component->TypeId();
    if (typeId < exact.size()) note(exact[typeId], *component);
    for (const TypeFamily* family : kept) {
      if (family->Includes(*component)) note(families[family->id].items, *component);
    }
    TouchInterface(*component);
  }
  firstHoles.clear();
  for (const auto& [list, at] : holes) {
    (*list)[at] = nullptr;
    const auto seen = std::find_if(firstHoles.begin(), firstHoles.end(), [list = list](const auto& f) { return f.first == list; });
    if (seen == firstHoles.end()) {
      firstHoles.emplace_back(list, at);
    } else {
      seen->second = std::min(seen->second, at);
    }
  }
  for (const auto& [list, first] : firstHoles) {
    // Entries before the first hole stay put and the rest close up: with holes at 1 and 4 in a
    // list of six, entries 2, 3 and 5 move to 1, 2 and 3 and the size becomes 4.
    list->erase(std::remove(list->begin() + static_cast<std::ptrdiff_t>(first), list->end(), nullptr), list->end());
  }
}

void ComponentIndex::Remove(Component& component) {
  const uint32_t typeId = component.TypeId();
  if (typeId < exact.size()) Erase(exact[typeId], component);
  for (const TypeFamily* family : kept) {
    if (family->Includes(component)) Erase(families[family->id].items, component);
  }
  TouchInterface(component);
}

}  // namespace engine
