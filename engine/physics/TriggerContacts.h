// The trigger contacts of the last physics step, and the enter, stay and exit events between steps.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Collider;

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  Ref<Collider> first;   // the pair, the lower instance id first
  Ref<Collider> second;
};

/// Contacts are kept by instance id, so the order of events is the creation order of the colliders.
class TriggerContacts {
 public:
  struct Pair {
    int firstId = 0;        // lower instance id
    int secondId = 0;       // higher instance id
    Ref<Collider> first;
    Ref<Collider> second;
  };

  [[nodiscard]] std::size_t Count() const { return contacts.size(); }
  /// The contacts, sorted by id pair.
  [[nodiscard]] const std::vector<Pair>& Pairs() const { return contacts; }
  [[nodiscard]] bool Has(const Collider& a, const Collider& b) const;
  /// The same by instance ids, the lower first.
  [[nodiscard]] bool Has(int firstId, int secondId) const;

  /// Replaces the contacts with this step's overlaps (sorted by id pair) and returns the events:
  /// every exit first, then every enter, then every stay, each in id order. Contacts of a collider
  /// that is no longer live end without an exit.
  std::vector<TriggerEvent> Update(std::vector<Pair> current);
  /// The same into kept buffers: `current` becomes the contacts and gets the old ones' memory back,
  /// `events` is filled (emptied first).
  void Update(std::vector<Pair>& current, std::vector<TriggerEvent>& events);
  /// Forgets every contact of a collider, without events.
  void Drop(int colliderId);
  void Clear() { contacts.clear(); }

  /// Calls the trigger steps of every live, enabled component of both objects whose type has them.
  /// Handlers may destroy, hide or create objects: each call re-checks both colliders first.
  static void Deliver(const std::vector<TriggerEvent>& events);

 private:
  std::vector<Pair> contacts;          // sorted by (firstId, secondId)
  std::vector<TriggerEvent> enters;    // kept for Update
  std::vector<TriggerEvent> stays;     // kept for Update
};

}  // namespace engine
