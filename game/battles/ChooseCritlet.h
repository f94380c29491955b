// The arena's choice screen: the live Critlets of the player's team as buttons, each with a small
// turning model of the Critlet in its current form and its level. A tap blinks the button and sends
// that Critlet into the arena.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class ScrollRect;
}  // namespace engine

namespace critlets {

class Critlet;

class ChooseCritlet final : public Component {
 public:
  static constexpr const char* TypeName = "ChooseCritlet";
  static constexpr int kSlots = 6;                  // most buttons: one per team slot
  static constexpr float kBlinkStep = 0.1f;         // seconds of each picture of the blink
  static constexpr int kBlinks = 3;
  static constexpr float kModelScale = 120;         // a model against the interface's units
  static constexpr float kTurnSpeed = 40;           // degrees per second a model turns
  static void Declare(Fields<ChooseCritlet>& f);

  /// The form a species shows at a stored level (0: never stored): its only form, or 0 up to
  /// level 4, 1 from 5 to 14 and 2 from 15.
  [[nodiscard]] static int FormAt(int forms, int storedLevel);

  /// Opens the screen with one button for each live team Critlet, in slot order.
  void StartChooseMonster();
  /// The model and the level label of button `index`, for species `critletId`.
  void ScaleCritlet(int index, int critletId);
  /// Handler of button `index`: ignored while a choice is being confirmed.
  void NextMonster(int index);
  /// Sends the `index`-th live Critlet into the arena.
  void ActivateStartMonster(int index);

  Ref<GameObject> menu;                     // the choice screen
  Ref<ScrollRect> scroll;                   // its scroll view, pointed at the layout in use
  SpriteId blueButton;                      // the two pictures of the blink
  SpriteId orangeButton;
  std::vector<Ref<GameObject>> buttonsCount;  // one button layout per team size: entry k holds k + 1 buttons
  bool activated = false;                   // a choice is being confirmed
  std::vector<Ref<Image>> buttons;          // the buttons of the layout in use, in order
  std::vector<Ref<GameObject>> monsters;    // the models shown in the buttons
  std::vector<Ref<Critlet>> critlets;       // the live team Critlets at opening, in slot order

 private:
  Routine StartGame(int index);
};

}  // namespace critlets
