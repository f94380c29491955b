/*
 * Drives the HUD: sets up the scene's widgets, opens and closes screens, passes on coin changes
 * and decides whether the player may move. Start applies widgets, coins and stored switches, then
 * starts the rate-us check. The double-coins offer is a chain of routines that hand over through
 * X2Phase and share one handle. Whether the player is held is worked out from the visible screens
 * and the registered holders, again in each LateUpdate, so a screen need not report its own
 * closing.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BoostMenu.h"
#include "game/ads/ReviveScreen.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScenes.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/CritletInfo.h"
#include "game/progression/CritletMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/rewards/ChestMenu.h"
#include "game/shopisland/RideManager.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/AdsTimer.h"
#include "game/ui/CountdownText.h"
#include "game/world/Character.h"
#include "game/world/CoinMath.h"
#include "game/world/PlayerResource.h"

namespace critlets {

namespace {
// On and off are both nonzero because 0 stands for a switch that was never stored.
constexpr int kOn = 1;
constexpr int kOff = 2;
constexpr float kHealTextSeconds = 3.0f;

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
bool Shown(const Component* component) { return component && component->GetGameObject().ActiveInHierarchy(); }
void SetShown(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
Character* Player() { return GameManager::Instance().GetCharacter(); }
}  // namespace

void UIManager::Declare(Fields<UIManager>& f) {
  f.Add("screenInfo", &UIManager::screenInfo);
  f.Add("levelText", &UIManager::levelText);
  f.Add("coins", &UIManager::coins);
  f.Add("playerResource", &UIManager::playerResource);
  f.Add("critletInfoTemplate", &UIManager::critletInfoTemplate);
  f.Add("critletInfoParent", &UIManager::critletInfoParent);
  f.Add("fightButton", &UIManager::fightButton);
  f.Add("joystick", &UIManager::joystick);
  f.Add("guideIcon", &UIManager::guideIcon);
  f.Add("collectionButton", &UIManager::collectionButton);
  f.Add("moveIslandButton", &UIManager::moveIslandButton);
  f.Add("healText", &UIManager::healText);
  f.Add("healIcon", &UIManager::healIcon);
  f.Add("x2BonusIcon", &UIManager::x2BonusIcon);
  f.Add("x2BonusTimer", &UIManager::x2BonusTimer);
  f.Add("x2BonusText", &UIManager::x2BonusText);
  f.Add("boostIcon", &UIManager::boostIcon);
  f.Add("fpsCounter", &UIManager::fpsCounter);
  f.Add("whiteBack", &UIManager::whiteBack);
  f.Add("soundTemplates", &UIManager::soundTemplates);
  f.Add("worldCanvasTemplate", &UIManager::worldCanvasTemplate);
  f.Add("worldCanvasRareTemplate", &UIManager::worldCanvasRareTemplate);
  f.Add("critletMenu", &UIManager::critletMenu);
  f.Add("collectionMenu", &UIManager::collectionMenu);
  f.Add("evolutionMenu", &UIManager::evolutionMenu);
  f.Add("newCritletMenu", &UIManager::newCritletMenu);
  f.Add("freeCritletMenu", &UIManager::freeCritletMenu);
  f.Add("boostMenu", &UIManager::boostMenu);
  f.Add("reviveScreen", &UIManager::reviveScreen);
  f.Add("chestMenu", &UIManager::chestMenu);
  f.Add("adBreak", &UIManager::adBreak);
  f.Add("rideManager", &UIManager::rideManager);
  f.Add("shopManager", &UIManager::shopManager);
  f.Add("settings", &UIManager::settings);
  f.Add("rateUs", &UIManager::rateUs);
  f.Add("nextLevelMenu", &UIManager::nextLevelMenu);
  f.Add("upgradeTutor", &UIManager::upgradeTutor);
  f.Add("tutorToCollection", &UIManager::tutorToCollection);
  f.Add("vibration", &UIManager::vibration);
  f.Add("sound", &UIManager::sound);
  f.Add("music", &UIManager::music);
  f.Handler("StartFight", &UIManager::StartFight);
  f.Handler("MoveToIslandShop", &UIManager::MoveToIslandShop);
  f.Handler("HealButton", &UIManager::HealButton);
  f.Handler("BonusX2Button", &UIManager::BonusX2Button);
  f.Handler("ShowDebugger", &UIManager::ShowDebugger);
  f.Handler("ShowCollection", &UIManager::ShowCollection);
  f.Handler("HideCritletMenu", &UIManager::HideCritletMenu);
  f.Handler("HideEvolutionMenu", &UIManager::HideEvolutionMenu);
  f.Handler("BoostMenuActive", &UIManager::BoostMenuActive);
  f.Handler("ChestMenuActive", &UIManager::ChestMenuActive);
  f.Handler("SettingsActive", &UIManager::SettingsActive);
  f.Handler("VibrationToggle", &UIManager::VibrationToggle);
  f.Handler("SoundToggle", &UIManager::SoundToggle);
  f.Handler("MusicToggle", &UIManager::MusicToggle);
  f.Handler("ShowRateUs", &UIManager::ShowRateUs);
  f.Handler("NextLevelMenuActive", &UIManager::NextLevelMenuActive);
  f.Handler("CollectionButtonActive", &UIManager::CollectionButtonActive);
  f.Handler("NextLevel", &UIManager::NextLevel);
}

void UIManager::Start() {
  if (GameObject* button = fightButton.Get()) fightButtonText = button->GetComponentInChildren<Text>(true);
  if (Text* label = levelText.Get()) label->SetText("Level " + std::to_string(GameManager::Instance().level));
  StartWidgets();
  // The counter holds 0 at scene start: this loads the stored balance, stores it back and refreshes.
  GetCoins(SettingsStore::Current().GetInt(keys::kCoins), coinflow::kNone);
  Config& config = Config::Instance();
  if (!config.fpsActive) SetShown(fpsCounter.Get(), false);
  // These calls bring the Config flags in line with the store and must come before the Music event
  // below, which sends config.musicActive.
  ApplyStoredSetting(vibration.Get(), keys::kVibro, config.vibrationActive);
  ApplyStoredSetting(music.Get(), keys::kMusic, config.musicActive);
  ApplyStoredSetting(sound.Get(), keys::kSound, config.soundActive);
  // Music that started before the settings were read follows the stored choice.
  if (Music.HasSubscribers()) Music.Raise(config.musicActive);
  StartRoutine(RateUsCheck());
}

// Decides which offers this scene makes. Offline, the boost, heal and double-coins icons are all
// hidden. Online, boost needs a large enough team, the heal icon waits for HealIconActive, and
// double coins need a scene index of at least levelShow.
void UIManager::StartWidgets() {
  const int scene = SceneManager::ActiveSceneIndex();
  CollectionButtonActive(GameManager::Instance().level > 1);
  // IslandButton keeps the same limit, so it cannot bring the button back in scenes 0 to 2.
  if (scene <= 2) SetShown(moveIslandButton.Get(), false);
  SetShown(x2BonusTimer.Get(), false);
  const AdsConfig& config = AdsConfig::Instance();
  const bool online = AdsManager::Instance().GetConnectionIsAvailable();
  if (!online) {
    SetShown(boostIcon.Get(), false);
    SetShown(healIcon.Get(), false);
    SetShown(x2BonusIcon.Get(), false);
  } else {
    // Offered only to a team with at least boostCritletCount members.
    const int member = SettingsStore::Current().GetInt(keys::CritletTeam(config.boostCritletCount - 1));
    // The entry read is that of the last member required: with boostCritletCount 3 it is index 2,
    // and a value below 1 there means the team is too small.
    if (member < 1) {
      SetShown(boostIcon.Get(), false);
    } else {
      StartRoutine(BoostActiveTimer());
    }
    SetShown(healIcon.Get(), false);
    x2Offered = scene >= config.levelShow;
    if (!x2Offered) SetShown(x2BonusIcon.Get(), false);
  }
  // A bonus paid for earlier keeps running here, even where no new offer is made.
  if (AdsTimer::Instance().GetX2BonusTime() > 0) {
    BonusX2TimerStart();
  } else if (x2Offered) {
    X2Phase(BonusX2ActiveTimer());
  }
}

// Switches the double-coins widget between its phases: offer, cooldown and running bonus. Stopping
// the old routine first keeps one phase alive, so the timer of an old offer cannot change the icon
// during a bonus. A phase that calls this stops itself, so the call has to be its last step.
void UIManager::X2Phase(Routine phase) {
  StopRoutine(x2Cycle);
  x2Cycle = StartRoutine(std::move(phase));
}

// The press only asks for the rewarded video; the bonus itself begins in BonusX2TimerStart.
void UIManager::BonusX2Button() { AdsManager::Instance().ShowRewardedVideo("bonusX2_widget", nullptr); }

void UIManager::BonusX2TimerStart() {
  SetShown(x2BonusIcon.Get(), false);
  SetShown(x2BonusTimer.Get(), true);
  AdsTimer::Instance().StartX2BonusTimer();
  // The flag follows the bonus: also when a running bonus is picked up at scene start.
  GameManager::Instance().coinsX2 = true;
  X2Phase(BonusX2Timer());
}

// Ends the bonus and its doubled coins. Where the scene makes the offer, the cycle goes on with a
// cooldown, not with a new offer at once; elsewhere the cycle stops.
void UIManager::RestartX2Timer() {
  GameManager::Instance().coinsX2 = false;
  SetShown(x2BonusTimer.Get(), false);
  if (x2Offered) {
    X2Phase(RestartBonusX2Timer());
  } else {
    StopRoutine(x2Cycle);
  }
}

void UIManager::BonusX2Active(bool active) { SetShown(x2BonusIcon.Get(), active); }
void UIManager::BoostActive(bool active) { SetShown(boostIcon.Get(), active); }

// Waits by subtracting frame times. The wait comes before the test, so even 0 seconds take one
// frame; 0.05 seconds at 0.02 a frame end on the third, after 0.03 and 0.01 left.
Routine UIManager::CountDown(float seconds) {
  do {
    co_await NextFrame();
    seconds -= Time::DeltaTime();
  } while (seconds > 0);
}

// One half of the offer cycle; RestartBonusX2Timer is the other. Each starts the other through
// X2Phase instead of awaiting it, so x2Cycle refers to the routine that is running and a bonus can
// stop it.
Routine UIManager::BonusX2ActiveTimer() {
  co_await CountDown(AdsConfig::Instance().x2ActiveTime);
  BonusX2Active(false);
  X2Phase(RestartBonusX2Timer());
}

Routine UIManager::RestartBonusX2Timer() {
  const AdsConfig& config = AdsConfig::Instance();
  // The length is drawn anew for each cooldown, so offers do not return at a fixed interval.
  co_await CountDown(Random::Range(config.x2MinCooldown, config.x2MaxCooldown));
  BonusX2Active(true);
  X2Phase(BonusX2ActiveTimer());
}

Routine UIManager::BonusX2Timer() {
  // The time itself is AdsTimer's: it runs on under a hidden HUD and stands still under an advert.
  for (;;) {
    const float left = AdsTimer::Instance().GetX2BonusTime();
    if (left <= 0) break;
    // The label shows whole seconds cut off, so it reads 0:00 during the last fraction before the
    // bonus ends.
    if (Text* label = x2BonusText.Get()) label->SetText(CountdownText::MinutesSeconds(left));
    co_await NextFrame();
  }
  RestartX2Timer();
}

// Unlike the double-coins offer, this one has no cooldown that brings the icon back.
Routine UIManager::BoostActiveTimer() {
  BoostActive(true);
  co_await CountDown(AdsConfig::Instance().boostActiveTime);
  BoostActive(false);
}

// Brings a switch, its stored value and its Config flag into agreement at scene start. The flag is
// a reference into Config, so assigning it changes the setting itself, and this happens even when
// the HUD has no such toggle.
void UIManager::ApplyStoredSetting(Toggle* toggle, const char* key, bool& flag) {
  switch (SettingsStore::Current().GetInt(key)) {
    case kOn:
      flag = true;
      // Set without notifying, so that the toggle's handler does not take this for a press by the
      // player and store it again.
      if (toggle) toggle->SetIsOnWithoutNotify(true);
      break;
    case kOff:
      flag = false;
      if (toggle) toggle->SetIsOnWithoutNotify(false);
      break;
    case 0:
      // Never set: the scene's default shows and is stored.
      if (toggle) toggle->SetIsOnWithoutNotify(flag);
      SettingsStore::Current().SetInt(key, flag ? kOn : kOff);
      break;
    default:
      break;  // unknown values leave the default in force and the switch untouched
  }
}

// Works in the opposite direction to ApplyStoredSetting: the toggle is the source, and the Config
// flag and the store follow it. Without a toggle there is no choice to read, so both stay
// unchanged.
void UIManager::StoreSwitch(Toggle* toggle, const char* key, bool& flag) {
  if (!toggle) return;
  flag = toggle->isOn;
  SettingsStore::Current().SetInt(key, flag ? kOn : kOff);
}

void UIManager::VibrationToggle() { StoreSwitch(vibration.Get(), keys::kVibro, Config::Instance().vibrationActive); }
void UIManager::SoundToggle() { StoreSwitch(sound.Get(), keys::kSound, Config::Instance().soundActive); }

void UIManager::MusicToggle() {
  Toggle* toggle = music.Get();
  if (!toggle) return;
  StoreSwitch(toggle, keys::kMusic, Config::Instance().musicActive);
  // Raised after StoreSwitch, so a listener that looks at Config finds the new value there too.
  if (Music.HasSubscribers()) Music.Raise(toggle->isOn);
}

Routine UIManager::RateUsCheck() {
  co_await Seconds(0.5f);
  const Config& config = Config::Instance();
  // Checked after the wait, so the settings are those in force at that moment. Any stored value
  // but 0 blocks the prompt; RateUs writes 1 when it is answered.
  if (SceneManager::ActiveSceneIndex() != config.rateUsLevel || !config.rateUsActive ||
      SettingsStore::Current().GetInt(keys::kRateUs) != 0) {
    co_return;  // a screen the player opened in the first half-second stays open
  }
  HideAllMenu();
  ShowRateUs();
}

int UIManager::GetCoins() const {
  const PlayerResource* counter = coins.Get();
  return counter ? counter->GetCoins() : 0;
}

PlayerResource* UIManager::GetPlayerResource() const { return playerResource.Get(); }

// Applies a coin change and tells everything that depends on it. The counter comes first, because
// the listeners and the cards are given counter->count and would otherwise get the old total.
// Without a counter nothing is booked either, so ledger and balance stay in step.
void UIManager::GetCoins(int amount, std::string_view flow) {
  PlayerResource* counter = coins.Get();
  if (!counter) {
    Log::WarningOnce("hud-coins", "GAME", "[UIManager] the HUD has no coin counter; coins are not counted");
    return;
  }
  counter->GetCoins(amount);
  CoinLedger::Book(flow, amount);
  if (PlayerGetCoins.HasSubscribers()) PlayerGetCoins.Raise(counter->count);
  for (const auto& card : critletInfos) {
    if (CritletInfo* info = card.Get()) info->ShowLevelUp(counter->count);
  }
}

// Gives null both for a slot out of range and for one without a card, so callers need a single
// check.
CritletInfo* UIManager::Card(int slot) const {
  return slot >= 0 && slot < static_cast<int>(critletInfos.size()) ? critletInfos[static_cast<std::size_t>(slot)].Get()
                                                                    : nullptr;
}

// Fills the card of a team slot, creating it only when the slot has none. A reused card takes the
// Critlet's current hp. Slots outside critletInfos are ignored, so the list must have its size
// before cards are made.
void UIManager::CreateCritletInfo(Critlet& critlet, int slot) {
  if (slot < 0 || slot >= static_cast<int>(critletInfos.size())) return;
  if (CritletInfo* card = Card(slot)) {
    card->SetInfo(critlet.hp, critlet.fullHp, slot);
    return;
  }
  GameObject* made = Instantiate(critletInfoTemplate, critletInfoParent.Get());
  CritletInfo* card = made ? made->GetComponent<CritletInfo>() : nullptr;
  if (!card) return;
  critletInfos[static_cast<std::size_t>(slot)] = card;
  card->SetInfo(critlet.fullHp, critlet.fullHp, slot);  // a new card starts full
  // The zero amount is there for the refresh: it passes the current coin count to the new card's
  // ShowLevelUp.
  GetCoins(0);
}

void UIManager::ChangeCritletInfo(int hp, int fullHp, int index) {
  if (CritletInfo* card = Card(index)) card->SetInfo(hp, fullHp, index);
}

void UIManager::ChangeCritletHP(int hp, int index) {
  if (CritletInfo* card = Card(index)) card->HealthBar(hp);
}

void UIManager::FightButtonActive(bool active) {
  // Only showing is refused without a team; hiding goes through in any case.
  if (active && CritletManager::Instance().CritletsCount() <= 0) return;
  SetShown(fightButton.Get(), active);
  // Written each time because GetCritletButton puts its own text on the same button.
  if (Text* label = fightButtonText.Get()) label->SetText("Fight");
}

// Uses the fight button for catching, with catchText as its label. Showing it takes at least one
// Critlet or first set to true; with neither, only hiding gets through.
void UIManager::GetCritletButton(bool active, bool first) {
  // The first Critlet of the game is offered before the player has any.
  if (!(CritletManager::Instance().CritletsCount() > 0 || !active || first)) return;
  SetShown(fightButton.Get(), active);
  if (Text* label = fightButtonText.Get()) label->SetText(GameManager::Instance().catchText);
}

void UIManager::StartFight() {
  GameManager::Instance().fight = true;
  FightButtonActive(false);
}

void UIManager::JoystickActive(bool active) { SetShown(joystick.Get(), active); }
void UIManager::GuideActive(bool active) { SetShown(guideIcon.Get(), active); }
void UIManager::CollectionButtonActive(bool active) { SetShown(collectionButton.Get(), active); }
void UIManager::NextLevelMenuActive(bool active) { SetShown(nextLevelMenu.Get(), active); }

void UIManager::IslandButton(int needLevel) {
  if (SceneManager::ActiveSceneIndex() <= 2) return;
  SetShown(moveIslandButton.Get(), GameManager::Instance().level >= needLevel);
}

void UIManager::MoveToIslandShop() { ShopIslandManager::Instance().In(); }

void UIManager::ShowHealText() {
  if (Shown(healText.Get())) return;  // a hint already showing keeps its own three seconds
  StartRoutine(HealTextFor(kHealTextSeconds));
}

Routine UIManager::HealTextFor(float seconds) {
  SetShown(healText.Get(), true);
  co_await Seconds(seconds);
  HideHealText();
}

void UIManager::HideHealText() { SetShown(healText.Get(), false); }

void UIManager::HealIconActive(bool active) {
  // Without a connection the widget keeps its state: it could not be used anyway.
  if (!AdsManager::Instance().GetConnectionIsAvailable()) return;
  GameObject* icon = healIcon.Get();
  // Compared with the present state first, so repeated calls with the same value leave the object
  // alone.
  if (icon && icon->ActiveSelf() != active) icon->SetActive(active);
}

void UIManager::HealButton() { AdsManager::Instance().ShowRewardedVideo("heal_widget", nullptr); }

// With NDEBUG defined the body is empty, but the method remains, so the handler registered in
// Declare still has its target.
void UIManager::ShowDebugger() {
#ifndef NDEBUG
  AdsManager::Instance().ShowDebugger();
#endif
}

// Closes the collection and the Critlet menu whether the HUD is being shown or hidden.
void UIManager::ScreenInfoActive(bool active) {
  SetShown(screenInfo.Get(), active);
  if (CollectionMenu* collection = collectionMenu.Get()) collection->HideCollection();
  HideCritletMenu();
}

// Lends the coin counter to another screen, so the balance can be seen there while the HUD is
// hidden. CoinsOnStartPos puts it back under screenInfo.
void UIManager::CoinsOnScreen(Transform* screen) {
  if (PlayerResource* counter = coins.Get(); counter && screen) counter->GetTransform().SetParent(screen, true);
}

void UIManager::CoinsOnStartPos() {
  PlayerResource* counter = coins.Get();
  GameObject* hud = screenInfo.Get();
  if (counter && hud) counter->GetTransform().SetParent(&hud->GetTransform(), true);
}

void UIManager::ShowScreen(Component* screen, bool active) {
  if (screen) screen->GetGameObject().SetActive(active);
}

// Closes the collection, Critlet, boost, settings and shop screens and no others: chest, revive,
// evolution, new and free Critlet, rate-us and the tips stay as they are. It does not update the
// player hold; the caller or the next LateUpdate does.
void UIManager::HideAllMenu() {
  if (CollectionMenu* collection = collectionMenu.Get()) collection->GetGameObject().SetActive(false);
  ShowScreen(critletMenu.Get(), false);
  ShowScreen(boostMenu.Get(), false);
  SetShown(settings.Get(), false);
  if (ShopManager* shop = shopManager.Get()) shop->Hide();
}

void UIManager::CritletMenu() {
  HideAllMenu();
  // The class keyword is needed because the method of the same name hides the type inside
  // UIManager. The other menu types named like a method here need it too.
  class CritletMenu* menu = critletMenu.Get();
  if (!menu) return;
  ShowScreen(menu, true);
  menu->Upgrade(0);
}

void UIManager::ShowCritletMenu(int index) {
  class CritletMenu* menu = critletMenu.Get();
  // A Critlet menu already open stays open while the player switches to another team member;
  // HideAllMenu would close it.
  if (!Shown(menu)) HideAllMenu();
  Critlet* critlet = CritletManager::Instance().CritletInSlot(index);
  // An empty slot or a Critlet without hp has no menu to show.
  if (!critlet || critlet->hp <= 0 || !menu) return;
  const auto& species = Config::Instance().critletConfigs;
  // critletID is an index into critletConfigs. An index out of range or an unset entry gives no
  // config, and the cost is then passed as 0.
  const CritletConfig* config = critlet->critletID >= 0 && critlet->critletID < static_cast<int>(species.size())
                                    ? species[static_cast<std::size_t>(critlet->critletID)].Get()
                                    : nullptr;
  const int cost = config ? config->PriceAt(critlet->level) : 0;
  ShowScreen(menu, true);
  menu->SetInfo(index, critlet->GetName(), critlet->level, critlet->fullHp, critlet->damage, cost, critlet);
  UpdatePlayerHold();
}

void UIManager::HideCritletMenu() {
  ShowScreen(critletMenu.Get(), false);
  UpdatePlayerHold();
}

void UIManager::ShowCollection(bool menu) {
  HideAllMenu();
  // A call with false therefore just closes the menus.
  if (!menu) return;
  CollectionButtonActive(true);
  if (CollectionMenu* collection = collectionMenu.Get()) collection->ShowCollection();
}

// Does not update the hold itself. PlayerHeld counts the evolution screen, so LateUpdate stops the
// player; the new and free Critlet screens work the same way.
void UIManager::ShowEvolutionMenu(CritletConfig* critlet, int nextEvoIndex) {
  HideAllMenu();
  if (class ShowCritletMenu* screen = evolutionMenu.Get()) {
    ShowScreen(screen, true);
    screen->ShowEvolution(critlet, nextEvoIndex);
  }
}

void UIManager::HideEvolutionMenu() {
  ShowScreen(evolutionMenu.Get(), false);
  UpdatePlayerHold();
}

void UIManager::ShowNewCritletMenu(CritletConfig* critlet, bool collection) {
  HideAllMenu();
  if (class ShowCritletMenu* screen = newCritletMenu.Get()) {
    ShowScreen(screen, true);
    screen->ShowNewCritlet(critlet, collection);
  }
}

void UIManager::ShowFreeCritletMenu(CritletConfig* critlet) {
  HideAllMenu();
  if (class ShowCritletMenu* screen = freeCritletMenu.Get()) {
    ShowScreen(screen, true);
    screen->ShowDuplicate(critlet, GameManager::Instance().GetCoinsForCritlet());
  }
}

void UIManager::BoostMenu() {
  HideAllMenu();
  if (class BoostMenu* screen = boostMenu.Get()) {
    ShowScreen(screen, true);
    screen->Upgrade();
  }
}

void UIManager::BoostMenuActive(bool active) {
  HideAllMenu();
  class BoostMenu* screen = boostMenu.Get();
  ShowScreen(screen, active);
  if (active) {
    // Opening the menu uses up the offer; closing it does not bring the icon back.
    SetShown(boostIcon.Get(), false);
    if (screen) screen->StartBoostMenu();
  }
  UpdatePlayerHold();
}

void UIManager::ChestMenuActive(bool active) {
  HideAllMenu();
  ChestMenu* screen = chestMenu.Get();
  ShowScreen(screen, active);
  if (active && screen) screen->StartChestMenu();
  UpdatePlayerHold();
}

void UIManager::ReviveScreenActive(bool active) {
  HideAllMenu();
  ReviveScreen* screen = reviveScreen.Get();
  ShowScreen(screen, active);
  if (active) {
    if (screen) screen->StartReviveScreen();
    SetShown(settings.Get(), false);
    // Hidden directly, since HealIconActive would return early without a connection.
    SetShown(healIcon.Get(), false);
  }
  UpdatePlayerHold();
}

bool UIManager::CheckReviveScreen() const { return Shown(reviveScreen.Get()); }

void UIManager::SettingsActive(bool active) {
  SetShown(settings.Get(), active);
  UpdatePlayerHold();
}

void UIManager::ShowRateUs() {
  SetShown(rateUs.Get(), true);
  UpdatePlayerHold();
}

// Only hides the tip; the stored kTutor flag is left alone.
void UIManager::CheckTutor() { SetShown(tutorToCollection.Get(), false); }

// Tells whether something covers the game. It differs from PlayerHeld: adverts, the ad break and
// an opened chest count here, while the revive screen, the collection tip and registered holders
// do not. CollectionTutor::CalmMoment therefore asks both, and CheckReviveScreen as well.
bool UIManager::UIActive() const {
  const AdsManager& ads = AdsManager::Instance();
  const RideManager* ride = rideManager.Get();
  const ShopManager* shop = shopManager.Get();
  const AdBreak* adPanel = adBreak.Get();
  return Shown(collectionMenu.Get()) || Shown(critletMenu.Get()) || Shown(boostMenu.Get()) || Shown(chestMenu.Get()) ||
         ads.openedChest || Shown(settings.Get()) || ads.stopTimer || Shown(newCritletMenu.Get()) ||
         Shown(evolutionMenu.Get()) || Shown(freeCritletMenu.Get()) || Shown(upgradeTutor.Get()) ||
         (ride && Shown(ride->screen.Get())) || (shop && Shown(shop->screen.Get())) ||
         (adPanel && Shown(adPanel->screen.Get())) || Shown(rateUs.Get());
}

// Worked out anew from what is visible, with no counter to keep balanced: when two screens
// overlap, closing one leaves the player held by the other. A new screen that should stop the
// player has to be added to this list or call HoldPlayer.
bool UIManager::PlayerHeld() const {
  for (const Ref<Component>& holder : holders) {
    if (holder.Get()) return true;
  }
  const RideManager* ride = rideManager.Get();
  const ShopManager* shop = shopManager.Get();
  return Shown(collectionMenu.Get()) || Shown(critletMenu.Get()) || Shown(boostMenu.Get()) || Shown(chestMenu.Get()) ||
         Shown(reviveScreen.Get()) || Shown(settings.Get()) || Shown(evolutionMenu.Get()) ||
         Shown(newCritletMenu.Get()) || Shown(freeCritletMenu.Get()) || Shown(rateUs.Get()) ||
         Shown(upgradeTutor.Get()) || Shown(tutorToCollection.Get()) || (ride && Shown(ride->screen.Get())) ||
         (shop && Shown(shop->screen.Get()));
}

void UIManager::HoldPlayer(Component& holder) {
  // A holder is entered once however often it asks, so a single ReleasePlayer is enough.
  const bool known = std::any_of(holders.begin(), holders.end(), [&](const Ref<Component>& h) { return h.Get() == &holder; });
  if (!known) holders.emplace_back(&holder);
  UpdatePlayerHold();
}

void UIManager::ReleasePlayer(Component& holder) {
  // Entries whose component no longer exists are swept out along with the one released.
  std::erase_if(holders, [&](const Ref<Component>& h) { return h.Get() == &holder || !h.Get(); });
  UpdatePlayerHold();
}

// Turns the answer of PlayerHeld into stop and move calls. holding remembers that a hold was in
// force, so MovePlayer comes once, when the last reason has gone, and further calls while the
// player is free do nothing.
void UIManager::UpdatePlayerHold() {
  if (PlayerHeld()) {
    holding = true;
    // Whoever let the player go meanwhile (a closing screen's own call) is overruled.
    if (Character* player = Player(); player && player->move) player->StopPlayer();
    return;
  }
  // A player stopped by something that does not hold it here is left as it is.
  if (!holding) return;
  holding = false;
  if (Character* player = Player()) player->MovePlayer();
}

// Catches screens that open or close without calling UpdatePlayerHold, such as one deactivated by
// HideAllMenu.
void UIManager::LateUpdate() { UpdatePlayerHold(); }

Routine UIManager::WhiteBack(float startA, float endA) { return Fade(whiteBack, startA, endA); }

// Blends the alpha of a white overlay in about half a second, as t grows by twice the frame time:
// frames of 0.125 seconds give 0.25, 0.5, 0.75 and 1. The Ref is taken by value and read in each
// step because the routine outlives the call and the image may go meanwhile.
Routine UIManager::Fade(Ref<Image> overlay, float startA, float endA) {
  const Color from{1, 1, 1, startA};
  const Color to{1, 1, 1, endA};
  float t = 0;
  while (t < 1) {
    t += Time::DeltaTime() * 2;
    if (Image* image = overlay.Get()) image->SetColor(Color::Lerp(from, to, t));
    co_await NextFrame();
  }
}

void UIManager::NextLevel() { StartRoutine(NextLevelCor()); }

Routine UIManager::NextLevelCor() {
  // A second portal contact or button press would report the level won twice.
  if (levelFinishing) co_return;
  levelFinishing = true;
  const int scene = SceneManager::ActiveSceneIndex();
  int next = scene + 1;
  // After the last scene the game returns to the first loop scene: with 12 scenes, finishing index
  // 11 gives 12, which is out of range.
  if (next >= SceneManager::SceneCount()) next = LevelScenes::kFirstLoopScene;
  GameManager& game = GameManager::Instance();
  // Level, difficulty and scene move on together, before the wait: a quit or kill at any moment of
  // this routine resumes in the next scene at the next level, and the level is reported once.
  game.FinishLevel([&] {
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(keys::kLevel, CoinMath::Add(game.level, 1));
    // Only the loop scenes make the game harder; the start scenes are played once at the start difficulty.
    if (scene > LevelScenes::kLastStartScene) store.SetInt(keys::kDifficult, game.difficult + 1);
    store.SetInt(keys::kLevelNumber, next);
  });
  // The scene loaded after the wait is the one stored above, so a restart and a normal finish lead
  // to the same place.
  co_await Seconds(kNextLevelDelay);
  SceneManager::LoadScene(next);
}

}  // namespace critlets
