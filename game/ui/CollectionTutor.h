// The collection tutorial: once a caught species waits outside the team, a tip leads into the
// collection, where the cells point the way; the first swap ends it for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CollectionTutor final : public Component {
 public:
  static constexpr const char* TypeName = "CollectionTutor";
  static void Declare(Fields<CollectionTutor>& f);

  static constexpr float kCheckEvery = 0.5f;  // seconds between two looks at the field

  void Start() override;
  /// Offers the tip once a scene, on a calm moment: no screen, no fight, the collection at hand.
  void Update() override;

  /// A species the player owns is outside the team.
  [[nodiscard]] static bool SpeciesWaiting();
  [[nodiscard]] bool Done() const { return done; }

  /// Handler of the tip's button: into the collection.
  void Open();
  /// Handler of the tip's close buttons.
  void Later();

  Ref<GameObject> screen;  // the tip (UIManager.tutorToCollection)

 private:
  [[nodiscard]] bool CalmMoment() const;

  bool done = false;     // the player has swapped a Critlet in ("Tutor")
  bool offered = false;  // shown once in this scene
  float wait = 0;        // seconds to the next look
};

}  // namespace critlets
