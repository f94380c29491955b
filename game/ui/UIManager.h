// The HUD of a level scene and the coordinator of every screen laid over it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/world/CoinLedger.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace critlets {

class AdBreak;
class BoostMenu;
class ChestMenu;
class CollectionMenu;
class Critlet;
class CritletConfig;
class CritletInfo;
class CritletMenu;
class PlayerResource;
class ReviveScreen;
class RideManager;
class ShopManager;
class ShowCritletMenu;

/// Screens open and close only through here; each opener first closes the closable screens.
/// Screens that are absent from a scene are skipped.
class UIManager final : public Singleton<UIManager> {
 public:
  static constexpr const char* TypeName = "UIManager";
  static void Declare(Fields<UIManager>& f);

  /// Registered at the first lookup, not at set-up.
  void Awake() override {}
  void Start() override;
  /// Hands control back once a screen that closed by itself (its own button, a bound switch) was the
  /// last to hold the player.
  void LateUpdate() override;

  // Coins and team cards.
  [[nodiscard]] int GetCoins() const;
  [[nodiscard]] PlayerResource* GetPlayerResource() const;
  /// Adds coins (negative to spend), raises PlayerGetCoins and refreshes the cards' hints. `flow`
  /// names the source or sink in the run's books (CoinLedger).
  void GetCoins(int amount, std::string_view flow = coinflow::kOther);
  void CreateCritletInfo(Critlet& critlet, int slot);
  void ChangeCritletInfo(int hp, int fullHp, int index);
  void ChangeCritletHP(int hp, int index);

  // Buttons and small widgets.
  void FightButtonActive(bool active);
  void GetCritletButton(bool active, bool first);
  void StartFight();
  void JoystickActive(bool active);
  void GuideActive(bool active);
  void CollectionButtonActive(bool active);
  void NextLevelMenuActive(bool active);
  void IslandButton(int needLevel);
  void MoveToIslandShop();
  void ShowHealText();
  void HideHealText();
  void HealIconActive(bool active);
  void HealButton();
  void ShowDebugger();
  /// After a team swap: the collection tutorial is done.
  void CheckTutor();

  // HUD and screens.
  void ScreenInfoActive(bool active);
  void CoinsOnScreen(Transform* screen);
  void CoinsOnStartPos();
  void HideAllMenu();
  void CritletMenu();
  void ShowCritletMenu(int index);
  void HideCritletMenu();
  void ShowCollection(bool menu);
  void ShowEvolutionMenu(CritletConfig* critlet, int nextEvoIndex);
  void HideEvolutionMenu();
  void ShowNewCritletMenu(CritletConfig* critlet, bool collection);
  void ShowFreeCritletMenu(CritletConfig* critlet);
  void BoostMenu();
  void BoostMenuActive(bool active);
  void ChestMenuActive(bool active);
  void ReviveScreenActive(bool active);
  [[nodiscard]] bool CheckReviveScreen() const;
  void SettingsActive(bool active);
  void VibrationToggle();
  void SoundToggle();
  void MusicToggle();
  void ShowRateUs();
  /// A screen that pauses the field is open, or a full-screen advert is shown.
  [[nodiscard]] bool UIActive() const;

  // Who holds the player: the one place that knows. A screen that must keep the player still holds
  // it while it is shown; a sequence (a catch, the coin loss, a duel) holds it from HoldPlayer to
  // ReleasePlayer. The player moves again exactly when nothing holds it any more, however the last
  // holder let go.
  /// A screen that stops the player is shown, or a holder has not let go.
  [[nodiscard]] bool PlayerHeld() const;
  void HoldPlayer(Component& holder);
  /// Lets go for `holder`; letting go twice, or without holding, changes nothing.
  void ReleasePlayer(Component& holder);
  /// Stops or frees the player now, after screens were shown or hidden.
  void UpdatePlayerHold();
  /// Fades the white overlay from startA to endA over half a second; the caller runs it.
  Routine WhiteBack(float startA, float endA);
  /// Fades a white overlay from alpha startA to endA over half a second (the arena's too); the caller
  /// runs it.
  Routine Fade(Ref<Image> overlay, float startA, float endA);

  // Timed offers. One doubled-coins phase runs at a time (offer, cooldown or the bonus countdown):
  // starting a phase ends the one before, so the callers that resume the cycle after a fight (with
  // BonusX2TimerStart or RestartX2Timer) always leave a single cycle running.
  /// Handler of the doubled-coins offer: asks for its video.
  void BonusX2Button();
  /// The bonus runs: the countdown replaces the offer and coin bursts are doubled. Called when the
  /// video pays out, at scene start while bonus time is left and after fights that hid the HUD.
  void BonusX2TimerStart();
  /// The bonus is over: coins are single again and the offer comes back after a cooldown (only in a
  /// scene that makes the offer).
  void RestartX2Timer();
  void BonusX2Active(bool active);
  void BoostActive(bool active);

  // Level end.
  static constexpr float kNextLevelDelay = 0.05f;  // seconds between finishing the level and loading the next
  /// Handler of the next-level button; the portal starts the same routine.
  void NextLevel();
  /// Stores the next level, difficulty and scene, finishes the level and loads the next scene.
  /// The level finishes once: starting it again while it runs does nothing.
  Routine NextLevelCor();

  // HUD widgets.
  Ref<GameObject> screenInfo;                   // the HUD panel
  Ref<Text> levelText;                          // "Level " + level
  Ref<PlayerResource> coins;                    // the coin counter: the player's balance
  Ref<PlayerResource> playerResource;           // the counter zone payments spend from
  Template critletInfoTemplate;                 // one team card
  Ref<Transform> critletInfoParent;             // parent of the created cards
  std::array<Ref<CritletInfo>, 6> critletInfos; // card of each team slot, once it exists
  Ref<GameObject> fightButton;                  // the fight or catch button
  Ref<Text> fightButtonText;                    // its label, found at start
  Ref<GameObject> joystick;                     // the on-screen joystick
  Ref<GameObject> guideIcon;                    // the movement hint
  Ref<GameObject> collectionButton;
  Ref<GameObject> moveIslandButton;
  Ref<GameObject> healText;                     // the heal hint
  Ref<GameObject> healIcon;                     // the rewarded heal widget
  Ref<GameObject> x2BonusIcon;                  // doubled-coins offer
  Ref<GameObject> x2BonusTimer;                 // its running countdown
  Ref<Text> x2BonusText;
  Ref<GameObject> boostIcon;                    // boost offer
  Ref<GameObject> fpsCounter;                   // frame-rate display
  Ref<Image> whiteBack;                         // full-screen white overlay for fades
  std::vector<Template> soundTemplates;         // interface sounds by index
  Template worldCanvasTemplate;                 // floating panel over Critlets and enemies
  Template worldCanvasRareTemplate;             // the panel of a wild Critlet

  // Screens and panels.
  Ref<class CritletMenu> critletMenu;
  Ref<CollectionMenu> collectionMenu;
  Ref<class ShowCritletMenu> evolutionMenu;
  Ref<class ShowCritletMenu> newCritletMenu;
  Ref<class ShowCritletMenu> freeCritletMenu;
  Ref<class BoostMenu> boostMenu;
  Ref<ReviveScreen> reviveScreen;
  Ref<ChestMenu> chestMenu;
  Ref<AdBreak> adBreak;
  Ref<RideManager> rideManager;
  Ref<ShopManager> shopManager;
  Ref<GameObject> settings;                     // settings panel
  Ref<GameObject> rateUs;                       // rate-us panel
  Ref<GameObject> nextLevelMenu;
  Ref<GameObject> upgradeTutor;                 // upgrade tutorial overlay
  Ref<GameObject> tutorToCollection;            // the collection tutorial's tip
  Ref<Toggle> vibration;                        // the three switches
  Ref<Toggle> sound;
  Ref<Toggle> music;

  Event<int> PlayerGetCoins;                    // the new coin balance after every change
  Event<bool> Music;                            // the music switch changed

 private:
  void StartWidgets();
  /// Frame time taken off `seconds` each frame until none is left; at least one frame, so phases that
  /// start one another never run round in a single frame. A member like every routine: clang 14
  /// cannot write the debug information of a static one.
  Routine CountDown(float seconds);
  /// Ends the running doubled-coins phase and starts `phase` in its place.
  void X2Phase(Routine phase);
  Routine BonusX2ActiveTimer();
  Routine RestartBonusX2Timer();
  Routine BonusX2Timer();
  Routine BoostActiveTimer();
  void ApplyStoredSetting(Toggle* toggle, const char* key, bool& flag);
  void StoreSwitch(Toggle* toggle, const char* key, bool& flag);
  void ShowScreen(Component* screen, bool active);
  [[nodiscard]] CritletInfo* Card(int slot) const;
  Routine RateUsCheck();
  Routine HealTextFor(float seconds);

  bool levelFinishing = false;          // the next-level routine has begun in this scene
  bool x2Offered = false;               // this scene makes the doubled-coins offer (connection, scene index)
  RoutineHandle x2Cycle;                // the doubled-coins phase running now
  std::vector<Ref<Component>> holders;  // sequences holding the player; a destroyed one lets go
  bool holding = false;                 // the player was last stopped here, not freed
};

}  // namespace critlets
