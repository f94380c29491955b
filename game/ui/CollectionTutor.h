// The collection tutorial: a caught Critlet found the team full and the player went on without
// looking at the collection; a tip then shows the way in, where the cells point on. The first team
// change ends it for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CollectionTutor final : public Component {
 public:
  static constexpr const char* TypeName = "CollectionTutor";
  static void Declare(Fields<CollectionTutor>& f);

  void Start() override;
  /// Watches the new-Critlet screen's way into the collection; once it closes unused, the tip shows
  /// at the first calm moment (no screen, no fight, the HUD and its collection button shown).
  void Update() override;

  [[nodiscard]] bool Done() const { return done; }

  /// Handler of the tip's button: into the collection.
  void Open();
  /// Handler of the tip's close buttons.
  void Later();

  Ref<GameObject> screen;  // the tip (UIManager.tutorToCollection)

 private:
  [[nodiscard]] bool CalmMoment() const;

  bool done = false;     // the player has changed the team once ("Tutor")
  bool waiting = false;  // the way in was offered: the tip follows unless it was taken
};

}  // namespace critlets
