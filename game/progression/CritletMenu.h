// The upgrade screen of one team Critlet: its name, level, HP and damage, its model with one star per
// form, and the price of the next level, bought for coins or for a rewarded video. The upgrades from
// levels 4 and 14 of an evolving species are evolutions into its next form.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class Critlet;

class CritletMenu final : public Component {
 public:
  static constexpr const char* TypeName = "CritletMenu";
  static void Declare(Fields<CritletMenu>& f);

  static constexpr float kModelScale = 70;    // the form template against the interface's units
  static constexpr float kEffectDelay = 0.5f; // seconds after a video before the effect plays

  /// Fills the screen for the Critlet of a team slot: texts, stars, model and the buttons that apply.
  void SetInfo(int _index, const std::string& _name, int _level, int _hp, int _damage, int _cost, Critlet* critlet);
  /// Handler of the coin button: one upgrade when the coins reach the price; otherwise nothing.
  void CoinsUpgrade();
  /// One upgrade of the Critlet last shown, for `_cost` coins (0: a video's reward).
  void Upgrade(int _cost);
  /// Handler of the video buttons: "evolve2_monster" at level 14, "upgrade_monster" otherwise.
  void RVUpgrade();
  /// Places a form's model under the screen's model spot, facing the player.
  static void ScaleCritlet(GameObject& critlet, int _index, int evolutionIndex);
  /// Plays the upgrade effect; after a video, once the advert has gone.
  Routine FX();

  Event<> PlayerUpgrade;                    // every upgrade (the upgrade tutorial listens)
  Ref<Text> nameText;                       // the form's name
  Ref<Text> levelText;                      // "level " + level
  Ref<Text> hpText;                         // full HP
  Ref<Text> damageText;                     // damage per hit
  Ref<Text> costText;                       // price of the next level
  Ref<Text> upgradeText;                    // the coin button's caption: "Upgrade:" or "Evolve:"
  Ref<Image> button;                        // the coin button
  Ref<Transform> critletIcon;               // where the model stands
  SpriteId greenButton;                     // coin button look for a level-up
  SpriteId pinkButton;                      // coin button look for an evolution
  Ref<GameObject> pinkRVButton;             // video button for an evolution
  Ref<GameObject> orangeRVButton;           // video button for a level-up
  std::vector<Ref<Image>> stars;            // one per form
  std::vector<Ref<GameObject>> textsUnderStars;  // the level each form starts at, under its star
  std::vector<SpriteId> starSprites;        // 0: a form reached; 1: a form still to come
  Ref<GameObject> fx;                       // the upgrade effect: it plays each time it is shown
  int cost = 0;                             // coins: price shown
  int index = 0;                            // team slot shown
  int level = 0;                            // level shown
  bool showFX = false;                      // the next refresh plays the effect
  bool afterAd = false;                     // the last upgrade was a video's reward
  Ref<GameObject> _critlet;                 // the model shown
  int critletIndex = 0;                     // species shown
  float turnSpeed = 0;                      // degrees per second the model turns about its own up axis

 private:
  /// Raises the species' stored level when its Critlet is not in the slot any more (a reward that
  /// came in after a swap or a fall), with the evolution screen when it reaches a new form.
  void UpgradeAway(int levelBefore);
};

}  // namespace critlets
