// The full-screen presentation of a Critlet, in three instances: the new-Critlet screen, the duplicate
// screen (coins instead of a second copy) and the evolution screen (one form turning into the next).
// Each shows the species' rarity and a turning model under rotating light rays.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class CritletConfig;

class ShowCritletMenu final : public Component {
 public:
  static constexpr const char* TypeName = "ShowCritletMenu";
  static void Declare(Fields<ShowCritletMenu>& f);

  static constexpr float kModelScale = 200;     // the form template against the interface's units
  static constexpr float kEvolveSeconds = 1.5f; // the old form shows this long before it turns
  static constexpr float kSoundSeconds = 1.0f;  // the evolution sound's copy is removed after this

  void Awake() override;
  /// The rays and the model turn.
  void Update() override;
  /// A duplicate's coins are paid however the screen goes, once.
  void OnDisable() override;

  /// Coins a duplicate screen still owes the player (0 once paid).
  [[nodiscard]] int PendingCoins() const { return pendingCoins; }

  /// The new-Critlet screen; with `collection` it also offers the way into the collection.
  void ShowNewCritlet(CritletConfig* critletConfig, bool collection);
  /// The duplicate screen, which pays `count` coins.
  void ShowDuplicate(CritletConfig* critletConfig, int count);
  /// The evolution screen: form nextEvoIndex - 1 turns into form nextEvoIndex.
  void ShowEvolution(CritletConfig* critletConfig, int nextEvoIndex);
  /// The old form for 1.5 s, then the new form takes its place mid-turn and the buttons show.
  Routine Evolve(Template past, Template future);
  /// Handler of the duplicate screen's claim button: the coins fly out, once.
  void FreeCritlet();
  /// Handler of the close buttons; with `collection` the new-Critlet screen leads into the collection.
  void HideMenu(bool collection);
  /// The background, icon and name of the species' rarity.
  void Rarity(const CritletConfig* critlet);
  /// Places a model on the screen, facing the player, and makes it the one that turns.
  void ScaleCritlet(GameObject& critlet);

  float raysSpeed = 0;                  // degrees per second the rays turn
  float targetSpeed = 0;                // degrees per second the model turns
  Ref<Transform> rays;                  // the rotating light rays
  Ref<GameObject> fx1;                  // effect while the old form shows
  Ref<GameObject> fx2;                  // effect once the new form is there
  std::vector<Ref<GameObject>> buttons; // 0: into the collection; 1: close
  Ref<Text> coinsText;                  // the duplicate's payout, "+60"
  Ref<Text> nameText;                   // the name of the form shown
  Template sound;                       // plays as a form turns into the next
  Ref<Image> back;                      // background in the rarity's colours
  Ref<Image> rarityIcon;
  Ref<Text> rarityText;                 // "Common", "Epic", ...
  std::vector<SpriteId> backSprites;    // by rarity
  std::vector<SpriteId> iconSprites;    // by rarity
  Ref<Transform> target;                // the model that turns
  bool showCollection = false;          // the screen was opened with the way into the collection
  Ref<GameObject> oldCritlet;           // the form before an evolution
  Ref<GameObject> newCritlet;           // the form shown

 private:
  GameObject* PlaceModel(const Template& form);
  void StopForScreen();
  void SetName(const Template& form);
  void PayDuplicate();

  glm::vec2 closePosition{0.0f};        // where the content puts buttons[1]
  int pendingCoins = 0;                 // a duplicate's coins, until paid
  RoutineHandle evolving;               // the evolution routine while it runs
};

}  // namespace critlets
