// The HUD card of one team slot: icon, HP bar, a knocked-out mark and a hint when the player can
// afford the next level or evolution; tapping it opens the upgrade screen.
#pragma once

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
class CritletConfig;

class CritletInfo final : public Component {
 public:
  static constexpr const char* TypeName = "CritletInfo";
  static void Declare(Fields<CritletInfo>& f);

  /// Binds the card to a team slot and shows its Critlet's icon and HP.
  void SetInfo(int hp, int _fullHp, int _index);
  /// The bar shows hp of fullHp; the knocked-out mark shows at 0.
  void HealthBar(int hp);
  /// The hint for the player's coin count: "New lvl" (yellow) when the next level is affordable,
  /// "Evolve" (pink) whenever the next level is an evolution.
  void ShowLevelUp(int coins);
  /// Handler of the card: tells the tutorial, then opens the upgrade screen for the slot.
  void ShowCritletMenu();

  Event<> PlayerOpen;              // the card was tapped
  Ref<Image> fillHp;               // HP bar
  Ref<Text> infoText;              // hint label
  Ref<GameObject> crossIcon;       // knocked-out mark
  Ref<Image> arrowIcon;            // hint arrow
  Ref<Image> critletIcon;          // the Critlet's picture
  int fullHp = 0;                  // HP of a full bar
  int index = 0;                   // team slot
  CritletConfig* critletConfig = nullptr;  // species of the bound Critlet
  Ref<Critlet> critlet;            // the slot's Critlet when the card was last set
};

}  // namespace critlets
