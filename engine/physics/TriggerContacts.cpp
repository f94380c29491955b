/*
 * Turns the trigger overlaps of successive physics steps into enter, stay and exit events and
 * hands these to game components. Update compares the sorted contacts it kept with the new sorted
 * list, and the new list then becomes the kept one. Deliver runs separately on the finished
 * events, because handlers can change the scene while it works.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>
#include <tuple>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

bool Live(const Collider* collider) { return collider && collider->IsActiveAndEnabled(); }

// Orders by ids only, so a Pair with empty refs can serve as a search key.
bool Before(const TriggerContacts::Pair& a, const TriggerContacts::Pair& b) {
  return std::tie(a.firstId, a.secondId) < std::tie(b.firstId, b.secondId);
}

void Notify(GameObject& object, TriggerPhase phase, const Ref<Collider>& own, const Ref<Collider>& other) {
  // Handlers may add components to this object: take the receivers first, into a kept list
  // (a fresh one in the unlikely case of a handler that delivers events itself).
  static std::vector<Ref<Component>> kept;
  static bool keptInUse = false;
  std::vector<Ref<Component>> fresh;
  // Only the outermost call owns the kept list and releases it at the end; a nested call must not
  // clear the list that its caller is still walking.
  const bool outer = !keptInUse;
  std::vector<Ref<Component>>& receivers = outer ? kept : fresh;
  receivers.clear();
  keptInUse = true;
  for (const auto& component : object.Components()) {
    if (!component->IsDestroyed() && component->Type().hasTriggers) receivers.emplace_back(component.get());
  }
  for (const Ref<Component>& receiver : receivers) {
    Component* target = receiver.Get();
    Collider* otherCollider = other.Get();
    // Checked again for every receiver, since the handler just called may have destroyed or
    // disabled the target or either collider.
    if (!target || !target->IsActiveAndEnabled() || !Live(own.Get()) || !Live(otherCollider)) continue;
    switch (phase) {
      case TriggerPhase::Enter: target->OnTriggerEnter(*otherCollider); break;
      case TriggerPhase::Stay: target->OnTriggerStay(*otherCollider); break;
      case TriggerPhase::Exit: target->OnTriggerExit(*otherCollider); break;
    }
  }
  if (outer) keptInUse = false;
}

}  // namespace

bool TriggerContacts::Has(const Collider& a, const Collider& b) const {
  return Has(std::min(a.GetInstanceID(), b.GetInstanceID()), std::max(a.GetInstanceID(), b.GetInstanceID()));
}

bool TriggerContacts::Has(int firstId, int secondId) const {
  const Pair wanted{firstId, secondId, {}, {}};
  // lower_bound gives the first pair not before the wanted one, which may be a different pair,
  // hence the comparison of both ids.
  const auto it = std::lower_bound(contacts.begin(), contacts.end(), wanted, Before);
  return it != contacts.end() && it->firstId == firstId && it->secondId == secondId;
}

std::vector<TriggerEvent> TriggerContacts::Update(std::vector<Pair> current) {
  std::vector<TriggerEvent> events;
  Update(current, events);
  return events;
}

void TriggerContacts::Update(std::vector<Pair>& current, std::vector<TriggerEvent>& events) {
  // Exits go straight into the events; enters and stays follow them.
  events.clear();
  enters.clear();
  stays.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  // A merge of two sorted lists. With old (1,2), (3,4) and new (1,2), (2,5): (1,2) is in both and
  // stays, (2,5) comes before (3,4) and enters, then (3,4) is left over and exits. An unsorted
  // list would give false exits and enters.
  while (i < contacts.size() || j < current.size()) {
    if (j == current.size() || (i < contacts.size() && Before(contacts[i], current[j]))) {
      const Pair& ended = contacts[i++];
      if (Live(ended.first.Get()) && Live(ended.second.Get())) {
        events.push_back(TriggerEvent{TriggerPhase::Exit, ended.first, ended.second});
      }
    } else if (i == contacts.size() || Before(current[j], contacts[i])) {
      const Pair& begun = current[j++];
      enters.push_back(TriggerEvent{TriggerPhase::Enter, begun.first, begun.second});
    } else {
      const Pair& kept = current[j++];
      ++i;
      stays.push_back(TriggerEvent{TriggerPhase::Stay, kept.first, kept.second});
    }
  }
  // The caller's list now holds the previous step's pairs and must be emptied before it is filled
  // again.
  contacts.swap(current);
  events.insert(events.end(), enters.begin(), enters.end());
  events.insert(events.end(), stays.begin(), stays.end());
}

// Erasing keeps the rest in order, as the search and the merge need. A dropped pair that overlaps
// in a later step counts as a new Enter.
void TriggerContacts::Drop(int colliderId) {
  std::erase_if(contacts, [colliderId](const Pair& p) { return p.firstId == colliderId || p.secondId == colliderId; });
}

void TriggerContacts::Deliver(const std::vector<TriggerEvent>& events) {
  for (const TriggerEvent& event : events) {
    Collider* first = event.first.Get();
    Collider* second = event.second.Get();
    if (!Live(first) || !Live(second)) continue;
    Notify(first->GetGameObject(), event.phase, event.first, event.second);
    second = event.second.Get();
    if (!Live(event.first.Get()) || !Live(second)) continue;
    Notify(second->GetGameObject(), event.phase, event.second, event.first);
  }
}

}  // namespace engine
