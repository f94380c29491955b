/*
 * Runs the HUD in a hand-built scene and checks its switches, coins, fight button and heal
 * widgets, and how open screens pause the field and hold the player. The fixture adds the config,
 * the player, the HUD and its hidden screens but does not start them, so a test can still change
 * settings that are read at the start. Screen behaviour is tested through tables whose rows carry
 * a small function acting on a freshly started HUD, followed by one shared check. Pausing and
 * holding are separate questions, asked through UIActive and through PlayerHeld with the player's
 * move flag. Where a row only flips an object's active state, a frame must pass before the hold is
 * judged.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BoostMenu.h"
#include "game/ads/ReviveScreen.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/CritletMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/rewards/ChestMenu.h"
#include "game/shopisland/RideManager.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/PlayerResource.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// A HUD with every screen as a hidden fixture object and the three settings switches.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }
  // Kept apart from SetUp so that a derived fixture can delay it until the stored settings are in
  // place.
  void Build() {
    config = &context.Add<Config>("Config");
    config->vibrationActive = true;
    config->soundActive = true;
    // Music is off while the other two are on, so a first start shows how both kinds of default
    // are stored.
    config->musicActive = false;
    context.Add<GameManager>("GameManager");
    player = &context.Add<Character>("Player");
    player->GetGameObject().SetTag("Player");
    ui = &context.Add<UIManager>("HUD");
    counter = &context.Add<PlayerResource>("Coins");
    // Both fields point at the same counter, so there is a single coin count whichever one the HUD
    // goes through.
    ui->coins = counter;
    ui->playerResource = counter;
    ui->vibration = &context.Add<Toggle>("Vibration");
    ui->sound = &context.Add<Toggle>("Sound");
    ui->music = &context.Add<Toggle>("Music");
    ui->collectionMenu = Screen<CollectionMenu>("Collection");
    ui->critletMenu = Screen<CritletMenu>("CritletMenu");
    ui->boostMenu = Screen<BoostMenu>("Boost");
    ui->chestMenu = Screen<ChestMenu>("Chest");
    ui->reviveScreen = Screen<ReviveScreen>("Revive");
    ui->evolutionMenu = Screen<ShowCritletMenu>("Evolution");
    ui->newCritletMenu = Screen<ShowCritletMenu>("NewCritlet");
    ui->freeCritletMenu = Screen<ShowCritletMenu>("Duplicate");
    ui->settings = Panel("Settings");
    ui->rateUs = Panel("RateUs");
    ui->upgradeTutor = Panel("UpgradeTutor");
    ui->nextLevelMenu = Panel("NextLevel");
    ui->rideManager = &context.Add<RideManager>("Rides");
    // The manager's own object stays active and only its panel is hidden. Tests open the screen by
    // activating the panel; the same goes for the shop and the ad break.
    ui->rideManager->screen = Panel("RideScreen");
    ui->shopManager = &context.Add<ShopManager>("Shop");
    ui->shopManager->screen = Panel("ShopScreen");
    ui->adBreak = &context.Add<AdBreak>("AdBreak");
    ui->adBreak->screen = Panel("AdBreakScreen");
    ui->fightButton = Panel("FightButton");
    // fightButtonText is not assigned here, yet the fight button test reads its caption through
    // it, so the button needs a text beneath it.
    context.Add<Text>("Label", &ui->fightButton->GetTransform());
    ui->healText = Panel("HealText");
    ui->healIcon = Panel("HealIcon");
  }
  // Puts the component on an object of its own and hides that object, so that no screen counts as
  // open when the test starts.
  template <class T>
  T* Screen(const std::string& name) {
    T& screen = context.Add<T>(name);
    screen.GetGameObject().SetActive(false);
    return &screen;
  }
  // The counterpart of Screen for HUD fields that hold a bare object instead of a menu component.
  GameObject* Panel(const std::string& name) {
    GameObject& panel = context.Create(name);
    panel.SetActive(false);
    return &panel;
  }

  GameTestContext context;
  Config* config = nullptr;
  Character* player = nullptr;
  UIManager* ui = nullptr;
  PlayerResource* counter = nullptr;
};

TEST_F(UIManagerTest, AFirstStartStoresEachSwitchDefaultOnce) {
  context.Start();
  // A switch is stored as 1 for on and 2 for off, which keeps 0 free to mean that nothing was
  // stored yet. The music default is off and is therefore written as 2.
  EXPECT_EQ(context.Settings().GetInt(keys::kVibro), 1);
  EXPECT_EQ(context.Settings().GetInt(keys::kSound), 1);
  EXPECT_EQ(context.Settings().GetInt(keys::kMusic), 2);
  EXPECT_TRUE(ui->vibration->isOn);
  EXPECT_FALSE(ui->music->isOn);
}

struct StoredSwitch {
  const char* name;
  int stored;
  bool flag;        // Config.soundActive afterwards
  bool toggleOn;    // the switch afterwards
};

class StoredSwitchTest : public UIManagerTest, public ::testing::WithParamInterface<StoredSwitch> {
 protected:
  // Left empty to hold back the base fixture's Build: the test writes the stored value first and
  // builds the HUD afterwards.
  void SetUp() override {}
};

TEST_P(StoredSwitchTest, AppliesTheStoredValue) {
  context.Settings().SetInt(keys::kSound, GetParam().stored);
  Build();
  ui->sound->SetIsOnWithoutNotify(false);  // a value the scene gave the switch
  context.Start();
  EXPECT_EQ(config->soundActive, GetParam().flag);
  EXPECT_EQ(ui->sound->isOn, GetParam().toggleOn);
  // Only a missing value is replaced, by 1 for the default of on; every other number stays as it
  // was, the unknown 5 included.
  EXPECT_EQ(context.Settings().GetInt(keys::kSound), GetParam().stored == 0 ? 1 : GetParam().stored);
}

// The value 5 means neither on nor off, so nothing is applied: the config keeps its default of
// true and the toggle keeps the false given in the test, which is why the two differ in that row.
INSTANTIATE_TEST_SUITE_P(Values, StoredSwitchTest,
                         ::testing::Values(StoredSwitch{"On", 1, true, true}, StoredSwitch{"Off", 2, false, false},
                                           StoredSwitch{"NeverSet", 0, true, true},
                                           StoredSwitch{"UnknownKeepsTheDefault", 5, true, false}),
                         testing_support::CaseName);

TEST_F(UIManagerTest, TheMusicSwitchStoresAndRaisesItsEvent) {
  context.Start();
  std::vector<bool> raised;
  ui->Music.Add([&](bool on) { raised.push_back(on); });
  // Changes the toggle silently, so the event can only come from the MusicToggle call below, which
  // reads the toggle's new state. Exactly one entry per call is expected.
  ui->music->SetIsOnWithoutNotify(true);
  ui->MusicToggle();
  EXPECT_EQ(context.Settings().GetInt(keys::kMusic), 1);
  EXPECT_TRUE(config->musicActive);
  ui->music->SetIsOnWithoutNotify(false);
  ui->MusicToggle();
  EXPECT_EQ(context.Settings().GetInt(keys::kMusic), 2);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(UIManagerTest, CoinsLoadAtStartAndGetCoinsZeroRaisesTheEventUnchanged) {
  context.Settings().SetInt(keys::kCoins, 340);
  context.Start();
  EXPECT_EQ(ui->GetCoins(), 340);
  std::vector<int> raised;
  ui->PlayerGetCoins.Add([&](int count) { raised.push_back(count); });
  // With an argument GetCoins adds to the count and raises the event with the new total, not with
  // the amount: 340 + 0 gives 340, then 340 - 40 gives 300.
  ui->GetCoins(0);
  ui->GetCoins(-40);
  EXPECT_EQ(raised, (std::vector<int>{340, 300}));
  // The stored count is read only after a frame, so the test does not require GetCoins to save at
  // once.
  context.StepFrame();
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 300);
}

struct OpenScreen {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever they touch
  // comes from the HUD passed in or from a singleton.
  void (*open)(UIManager&);
  bool pauses;
};

// Two rows open no screen at all: an opened chest and a full-screen ad pause the field through
// flags on AdsManager. The last two rows show screens that leave the field running.
const OpenScreen kScreens[] = {
    {"Collection", [](UIManager& ui) { ui.collectionMenu->GetGameObject().SetActive(true); }, true},
    {"CritletMenu", [](UIManager& ui) { ui.critletMenu->GetGameObject().SetActive(true); }, true},
    {"Boost", [](UIManager& ui) { ui.BoostMenuActive(true); }, true},
    {"Chest", [](UIManager& ui) { ui.ChestMenuActive(true); }, true},
    {"OpenedChestFlag", [](UIManager&) { AdsManager::Instance().openedChest = true; }, true},
    {"Settings", [](UIManager& ui) { ui.SettingsActive(true); }, true},
    {"FullScreenAd", [](UIManager&) { AdsManager::Instance().stopTimer = true; }, true},
    {"NewCritlet", [](UIManager& ui) { ui.ShowNewCritletMenu(nullptr, false); }, true},
    {"Evolution", [](UIManager& ui) { ui.ShowEvolutionMenu(nullptr, 1); }, true},
    {"Duplicate", [](UIManager& ui) { ui.ShowFreeCritletMenu(nullptr); }, true},
    {"UpgradeTutor", [](UIManager& ui) { ui.upgradeTutor->SetActive(true); }, true},
    {"Ride", [](UIManager& ui) { ui.rideManager->screen->SetActive(true); }, true},
    {"Shop", [](UIManager& ui) { ui.shopManager->screen->SetActive(true); }, true},
    {"AdBreak", [](UIManager& ui) { ui.adBreak->screen->SetActive(true); }, true},
    {"RateUs", [](UIManager& ui) { ui.ShowRateUs(); }, true},
    {"ReviveDoesNotPause", [](UIManager& ui) { ui.ReviveScreenActive(true); }, false},
    {"NextLevelDoesNotPause", [](UIManager& ui) { ui.NextLevelMenuActive(true); }, false},
};

class UIActiveTest : public UIManagerTest, public ::testing::WithParamInterface<OpenScreen> {};

TEST_P(UIActiveTest, TellsWhetherTheFieldIsPaused) {
  context.Start();
  // Makes sure the field is not paused beforehand, so that a pause afterwards comes from the row's
  // own action.
  EXPECT_FALSE(ui->UIActive());
  GetParam().open(*ui);
  EXPECT_EQ(ui->UIActive(), GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(Screens, UIActiveTest, ::testing::ValuesIn(kScreens),
                         testing_support::CaseName);

TEST_F(UIManagerTest, OpeningTheChestClosesTheCollectionButNotTheEvolutionScreen) {
  context.Start();
  ui->collectionMenu->GetGameObject().SetActive(true);
  ui->ChestMenuActive(true);
  EXPECT_FALSE(ui->collectionMenu->GetGameObject().ActiveSelf());
  ui->ShowEvolutionMenu(nullptr, 1);
  // The chest is already open, so this is a second open followed by a single close below. Its hold
  // must not stack, or the player would stay held after the evolution screen is gone.
  ui->ChestMenuActive(true);
  EXPECT_TRUE(ui->evolutionMenu->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui->chestMenu->GetGameObject().ActiveSelf());
  // No frame is stepped in this test: these calls have to update the player's move flag right
  // away.
  EXPECT_FALSE(player->move) << "the chest holds the player";
  ui->ChestMenuActive(false);
  EXPECT_FALSE(player->move) << "the evolution screen still holds the player";
  ui->HideEvolutionMenu();
  EXPECT_TRUE(player->move);
}

// Who holds the player: every way a screen closes hands control back exactly when nothing else holds it.
struct HoldCase {
  const char* name;
  // The context lets a row create holders of its own, and the player lets it go past the HUD.
  void (*act)(UIManager& ui, GameTestContext& context, Character& player);
  bool moves;  // the player can walk at the end of the frame
};

// Makes a separate component to hold the player with. Text is used only because some component is
// needed.
Component& Holder(GameTestContext& context, const char* name) { return context.Add<Text>(name); }

const HoldCase kHolds[] = {
    {"SettingsOpened", [](UIManager& ui, GameTestContext&, Character&) { ui.SettingsActive(true); }, false},
    {"SettingsClosed", [](UIManager& ui, GameTestContext&, Character&) { ui.SettingsActive(true); ui.SettingsActive(false); }, true},
    {"CollectionClosedByHideAllMenu",
     [](UIManager& ui, GameTestContext&, Character&) {
       ui.ShowCollection(true);
       ui.HideAllMenu();
     },
     true},
    {"ShopClosedByTheChestOpener",
     [](UIManager& ui, GameTestContext&, Character&) {
       ui.shopManager->screen->SetActive(true);
       // Opening the chest closes the shop, whose hold must go with it; otherwise closing the
       // chest would not free the player.
       ui.ChestMenuActive(true);
       ui.ChestMenuActive(false);
     },
     true},
    {"EvolutionOutlastsTheChest",
     [](UIManager& ui, GameTestContext&, Character&) {
       ui.ShowEvolutionMenu(nullptr, 1);
       ui.ChestMenuActive(true);
       ui.ChestMenuActive(false);
     },
     false},
    {"EvolutionOutlastsTheSettings",
     [](UIManager& ui, GameTestContext&, Character&) {
       ui.ShowEvolutionMenu(nullptr, 1);
       ui.SettingsActive(true);
       ui.SettingsActive(false);
     },
     false},
    {"ReviveClosed", [](UIManager& ui, GameTestContext&, Character&) { ui.ReviveScreenActive(true); ui.ReviveScreenActive(false); }, true},
    {"ACatchEndsUnderTheNewCritletScreen",
     [](UIManager& ui, GameTestContext& context, Character&) {
       Component& catcher = Holder(context, "Catch");
       ui.HoldPlayer(catcher);
       ui.ShowNewCritletMenu(nullptr, false);
       // The catch lets go while the new Critlet's screen is still open, so one holder's release
       // must not free the player for all. The next row adds the closing of that screen.
       ui.ReleasePlayer(catcher);
     },
     false},
    {"ThenTheScreenCloses",
     [](UIManager& ui, GameTestContext& context, Character&) {
       Component& catcher = Holder(context, "Catch");
       ui.HoldPlayer(catcher);
       ui.ShowNewCritletMenu(nullptr, false);
       ui.ReleasePlayer(catcher);
       ui.newCritletMenu->HideMenu(false);
     },
     true},
    {"ADirectMoveWhileAScreenHolds",
     [](UIManager& ui, GameTestContext&, Character& player) {
       ui.SettingsActive(true);
       // Asks the character to walk without going through the HUD. The hold has to win by the end
       // of the frame.
       player.MovePlayer();
     },
     false},
    {"TwoHoldersOneLetsGo",
     [](UIManager& ui, GameTestContext& context, Character&) {
       Component& a = Holder(context, "A");
       ui.HoldPlayer(a);
       ui.HoldPlayer(Holder(context, "B"));
       ui.ReleasePlayer(a);
       // The second release by the same holder must do nothing. A bare counter would drop from two
       // to zero here and free the player although B still holds it.
       ui.ReleasePlayer(a);
     },
     false},
    {"AHolderThatIsDestroyedLetsGo",
     [](UIManager& ui, GameTestContext& context, Character&) {
       Component& gone = Holder(context, "Gone");
       ui.HoldPlayer(gone);
       // This holder never calls ReleasePlayer, so its hold has to lapse with the object or the
       // player would be stuck.
       Destroy(gone.GetGameObject());
     },
     true},
    {"RateUsClosedByItsOwnSwitch",
     [](UIManager& ui, GameTestContext&, Character&) {
       ui.ShowRateUs();
       // Hidden directly, without telling the HUD, so the hold has to follow the panel's actual
       // state and not a matching close call.
       ui.rateUs->SetActive(false);
     },
     true},
    {"UpgradeTutorShown", [](UIManager& ui, GameTestContext&, Character&) { ui.upgradeTutor->SetActive(true); }, false},
    {"BoostHiddenByItsOwnButton",
     [](UIManager& ui, GameTestContext&, Character&) {
       ui.BoostMenuActive(true);
       ui.boostMenu->GetGameObject().SetActive(false);
     },
     true},
    {"RideScreenShown", [](UIManager& ui, GameTestContext&, Character&) { ui.rideManager->screen->SetActive(true); }, false},
    {"NextLevelPanelDoesNotHold", [](UIManager& ui, GameTestContext&, Character&) { ui.NextLevelMenuActive(true); }, true},
};

class PlayerHoldTest : public UIManagerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PlayerHoldTest, ThePlayerMovesExactlyWhenNothingHoldsIt) {
  context.Start();
  // Lets the HUD settle and proves the player is free first; without that, a row expecting no
  // movement could pass for the wrong reason.
  context.StepFrame();
  ASSERT_TRUE(player->move);
  GetParam().act(*ui, context, *player);
  // Destroyed holders and panels switched directly are only noticed once a frame has run.
  context.StepFrame();
  EXPECT_EQ(player->move, GetParam().moves);
  EXPECT_EQ(ui->PlayerHeld(), !GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerHoldTest, ::testing::ValuesIn(kHolds), testing_support::CaseName);

// The start-up check of the prompt's scene closes the closable screens; elsewhere a screen the player
// opened in the first half-second stays.
struct RateUsCheckCase {
  const char* name;
  int sceneOffset;  // the prompt's scene against the running one
  bool active;      // Config.rateUsActive
  int stored;       // "RateUs"
  bool shows;
};

class RateUsCheckTest : public UIManagerTest, public ::testing::WithParamInterface<RateUsCheckCase> {};

TEST_P(RateUsCheckTest, AScreenOpenedInTheFirstHalfSecondStaysUnlessThePromptComes) {
  // The config is already built but is changed before Start, in time for the check.
  config->rateUsLevel = SceneManager::ActiveSceneIndex() + GetParam().sceneOffset;
  config->rateUsActive = GetParam().active;
  context.Settings().SetInt(keys::kRateUs, GetParam().stored);
  context.Start();
  // 12 frames are 0.2 seconds, before the check at half a second; the 24 after the shop opens
  // bring the total to 36 frames, or 0.6 seconds.
  context.StepFrames(12);
  ui->shopManager->screen->SetActive(true);
  context.StepFrames(24);  // past the half-second
  EXPECT_EQ(ui->rateUs->ActiveSelf(), GetParam().shows);
  // Exactly one of the two is open in each row: the prompt closes the shop, and without the prompt
  // the shop stays.
  EXPECT_EQ(ui->shopManager->screen->ActiveSelf(), !GetParam().shows);
  EXPECT_FALSE(player->move) << "the shop or the prompt holds the player";
  // Both are closed whatever the row, since either one may be holding the player.
  ui->rateUs->SetActive(false);
  ui->shopManager->Hide();
  context.StepFrame();
  EXPECT_TRUE(player->move) << "nothing holds the player any more";
}

INSTANTIATE_TEST_SUITE_P(Cases, RateUsCheckTest,
                         ::testing::Values(RateUsCheckCase{"ItsScene", 0, true, 0, true},
                                           RateUsCheckCase{"AnotherScene", 1, true, 0, false},
                                           RateUsCheckCase{"SwitchedOff", 0, false, 0, false},
                                           RateUsCheckCase{"AnsweredBefore", 0, true, 1, false}),
                         testing_support::CaseName);

TEST_F(UIManagerTest, TheFightButtonNeedsALiveTeamUnlessItIsTheFirstCatch) {
  context.Start();
  // No team is stored in this fixture, so there is no live Critlet and the request to show the
  // button is refused.
  ui->FightButtonActive(true);
  EXPECT_FALSE(ui->fightButton->ActiveSelf());
  ui->GetCritletButton(true, false);
  EXPECT_FALSE(ui->fightButton->ActiveSelf());
  // The second argument marks the first catch, which lifts the need for a team and gives the
  // button its "Catch" caption.
  ui->GetCritletButton(true, true);
  EXPECT_TRUE(ui->fightButton->ActiveSelf());
  EXPECT_EQ(ui->fightButtonText->text, "Catch");
  ui->StartFight();
  EXPECT_TRUE(GameManager::Instance().fight);
  EXPECT_FALSE(ui->fightButton->ActiveSelf());
}

TEST_F(UIManagerTest, TheHealHintShowsForThreeSecondsAndIsNotExtended) {
  context.Start();
  ui->ShowHealText();
  context.StepFrames(90);
  // Comes 1.5 seconds in. If it restarted the three seconds, the hint would last until frame 270
  // instead of 180.
  ui->ShowHealText();
  // 90 + 89 = 179 frames, just short of three seconds; the two frames below bring it to 181, just
  // past them.
  context.StepFrames(89);
  EXPECT_TRUE(ui->healText->ActiveSelf());
  context.StepFrames(2);
  EXPECT_FALSE(ui->healText->ActiveSelf());
}

TEST_F(UIManagerTest, WithoutAConnectionTheHealWidgetKeepsItsState) {
  context.Start();
  ui->HealIconActive(true);
  EXPECT_TRUE(ui->healIcon->ActiveSelf());
  Application::SetInternetReachable(false);
  // Offline this request to hide the widget is ignored, so the icon stays as the online call left
  // it.
  ui->HealIconActive(false);
  EXPECT_TRUE(ui->healIcon->ActiveSelf());
  // Reachability is set on Application and not on the test's context, so it is put back here.
  Application::SetInternetReachable(true);
}

}  // namespace
