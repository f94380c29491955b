// The shop island: taking the player there and back through the move-to-island button, and what
// standing still in each of its buildings does.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/shopisland/ShopIslandTypes.h"

namespace engine {
class NavMeshAgent;
}

namespace critlets {

class Farm;
class FarmUI;
class HatArena;
class ShopIslandConfig;
class Skins;

/// The player stands on the level islands or on the shop island; the island's canvas shows exactly
/// while on the island, and only `outPos` remembers the way back.
class ShopIslandManager final : public Singleton<ShopIslandManager> {
 public:
  static constexpr const char* TypeName = "ShopIslandManager";
  static void Declare(Fields<ShopIslandManager>& f);

  /// The farm buttons' texts, the player's agent, the canvas's camera and the HUD's move button.
  void Start() override;

  [[nodiscard]] ShopIslandConfig* GetConfig() const;
  [[nodiscard]] HatArena* GetArena() const;
  [[nodiscard]] Farm* GetFarm() const;
  [[nodiscard]] bool IsOnIsland() const { return onIsland; }

  /// Takes the player to the island (the HUD's move-to-island button). Refused while the player is
  /// already there (the way back would be lost) or while a fight is on (the team is busy).
  void In();
  /// Takes the player back to where they left from (the island's return button and map building).
  void Out();
  /// Activates the building of that type; called by its volume once the player stands still in it.
  void Triggered(BuildType buildType);
  /// Opens or closes the farm panel; the HUD is hidden while it is open.
  void FarmUIActive(bool active);
  /// Refreshes both farm upgrade buttons against the coin balance.
  void CheckButtons();

  Ref<Transform> spawnPos;                 // where the player arrives on the island
  AssetRef<ShopIslandConfig> config;       // the island's tuning
  Ref<HatArena> arena;                     // the hat arena
  Ref<Farm> farm;                          // the farm
  Ref<GameObject> canvas;                  // the island's interface: the return button and the farm panel
  Ref<Skins> skins;                        // the skins screen
  Ref<Skins> hats;                         // the hats screen
  Ref<GameObject> farmUI;                  // the farm upgrade panel
  Ref<FarmUI> capacity;                    // its two upgrade buttons
  Ref<FarmUI> farming;
  Ref<GameObject> returnButton;            // hidden while the farm panel is open
  Ref<NavMeshAgent> player;                // the character's agent, taken at start
  glm::vec3 outPos{0.0f};                  // where the player stood before the island
  bool onIsland = false;                   // the player is on the island

 private:
  /// Puts the player's agent at `position` and the follow camera after it at once.
  void MovePlayer(const glm::vec3& position);
  void ShowMoveButton(bool shown);
};

}  // namespace critlets
