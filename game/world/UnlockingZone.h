// A marked area at the edge of the open land: paying its price opens the island behind it. Its frame
// shows once it touches an open island.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class BoxCollider;
}

namespace critlets {

class Island;
class UnlockingResource;

class UnlockingZone final : public Component {
 public:
  static constexpr const char* TypeName = "UnlockingZone";
  static void Declare(Fields<UnlockingZone>& f);
  /// The layout-editing scene, where zones neither open nor take payments.
  static constexpr const char* kSetupSceneName = "IslandsSetup";

  /// Opens at once a zone restored as paid.
  void Start() override;
  /// Touching an open island shows the frame.
  void OnTriggerStay(Collider& other) override;

  /// The slot the player pays into and whose cost opens the island; null for a zone without slots.
  [[nodiscard]] UnlockingResource* FirstSlot() const;
  /// Opens the island once the first slot's cost is 0 or less; a zone restored as paid opens
  /// quietly at start (no sound, confetti or report).
  void UnlockIsland(bool openInStart);
  /// Editing only: a new price slot next to the last one.
  void AddResource();

  Ref<Island> island;                             // the island this zone opens
  std::vector<Ref<UnlockingResource>> resources;  // price slots; only the first takes part in play
  Ref<BoxCollider> _boxCollider;                  // the trigger volume, tagged "UnlockingZone"
  Ref<GameObject> _border;                        // the visible frame
  Template resourceViewTemplate;                  // a price slot view
  Template soundTemplate;                         // played when the island opens
  bool unlock = false;                            // the island has been opened

 private:
  Routine GrowIsland();
  Routine GrowBorder();
  bool borderShown = false;                       // the frame's growth has started
};

}  // namespace critlets
