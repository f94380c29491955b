// The debug menu: what each of its buttons does, what its inputs take (whole numbers above 0 only),
// scene numbers beyond the build wrapping round, and nothing of it in a release build.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/rewards/Chest.h"
#include "game/ui/AdsTimer.h"
#include "game/world/tools/DebugMenu.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"
#include "tests/game/core/LevelBuild.h"
#include "tests/game/world/tools/ToolsScene.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// The menu with its panel, inputs and check marks, a HUD holding 40 coins and three species.
class DebugScene {
 public:
  // Everything the menu and GameManager refer to is wired before the one frame that starts them.
  // The CritletConfigs are owned by species; Config holds only references to them.
  explicit DebugScene(GameTestContext& context) {
    for (int i = 0; i < 3; ++i) species.push_back(std::make_unique<CritletConfig>());
    Config& config = context.Add<Config>("Config");
    for (auto& s : species) config.critletConfigs.push_back(AssetRef<CritletConfig>{s.get()});
    game = &context.Add<GameManager>("GameManager");
    hud = &tools_test::AddHud(context);
    hud->screenInfo = &context.Create("ScreenInfo");
    hud->collectionButton = &context.Create("CollectionButton");
    // Nothing here hands this light to the menu, so the shadow buttons have to find it themselves.
    sun = &context.Add<Light>("Sun");
    GameObject& object = context.Create("Tools");
    menu = &object.AddComponent<DebugMenu>();
    menu->menu = &context.Create("Panel", &object.GetTransform());
    menu->openButton = &context.Create("Open", &object.GetTransform());
    menu->coinInput = &context.Add<InputField>("Coins", &object.GetTransform());
    menu->levelInput = &context.Add<InputField>("Level", &object.GetTransform());
    menu->critletToggle = &context.Create("CritletCheck", &object.GetTransform());
    menu->uiToggle = &context.Create("UiCheck", &object.GetTransform());
    menu->menu->SetActive(false);
    context.StepFrame();
    // GetCoins(n) adds n and GetCoins() reads, so adding the difference brings any starting
    // balance to 40: from 15 it would add 25. It follows the frame, once the HUD has started.
    hud->GetCoins(40 - hud->GetCoins());
  }

  std::vector<std::unique_ptr<CritletConfig>> species;
  GameManager* game = nullptr;
  UIManager* hud = nullptr;
  Light* sun = nullptr;
  DebugMenu* menu = nullptr;
};

struct InputCase {
  const char* name;
  const char* typed;
  int added;  // coins the button adds
};
using testing_support::PrintTo;

class DebugMenuCoinsTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(DebugMenuCoinsTest, TheCoinsButtonAddsOnlyAWholeNumberAboveZero) {
  GameTestContext context;
  DebugScene s(context);
  s.menu->coinInput->SetText(GetParam().typed);
  s.menu->GetCoins();
  EXPECT_EQ(s.hud->GetCoins(), 40 + GetParam().added);
}

// The whole text has to be the number: a parser that stops at the first odd character would take
// 12 from "12x", and one that skips spaces 12 from " 12". 99999999999 is beyond a 32-bit int,
// whose largest value is 2147483647, and adds nothing rather than a wrapped amount.
INSTANTIATE_TEST_SUITE_P(Inputs, DebugMenuCoinsTest,
                         ::testing::Values(InputCase{"AWholeNumber", "250", 250}, InputCase{"Empty", "", 0},
                                           InputCase{"Letters", "lots", 0}, InputCase{"ANumberWithATail", "12x", 0},
                                           InputCase{"ASpaceFirst", " 12", 0}, InputCase{"AFraction", "1.5", 0},
                                           InputCase{"Zero", "0", 0}, InputCase{"Negative", "-30", 0},
                                           InputCase{"TooLarge", "99999999999", 0}),
                         testing_support::CaseName);

struct LoadCase {
  const char* name;
  const char* typed;
  int scene;  // playing after the frame; 0 is where the menu is
};

class DebugMenuLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DebugMenuLoadTest, TheSceneNumberWrapsRoundABuildOfFiveAndOnlyANumberAboveZeroLoads) {
  GameTestContext context;
  level_test::LevelBuild build(context, 5);
  InputField* level = nullptr;
  DebugMenu* menu = nullptr;
  // The builder has to run inside Open, as level and menu are used right after it returns.
  build.Open(0, [&](Scene& scene) {
    GameObject& object = scene.CreateObject("Tools");
    menu = &object.AddComponent<DebugMenu>();
    level = &scene.CreateObject("Level", &object.GetTransform()).AddComponent<InputField>();
    menu->levelInput = level;
  });
  level->SetText(GetParam().typed);
  menu->LoadLevel();
  // Gives the load a frame to take effect before the active scene is read.
  context.StepFrame();
  EXPECT_EQ(level_test::LevelBuild::Active(), GetParam().scene);
}

// The number is taken modulo the 5 scenes: 7 gives 2, 3 stays 3 and 5 gives 0. The refused inputs
// expect 0 too, because the game then stays in scene 0, where it began.
INSTANTIATE_TEST_SUITE_P(Inputs, DebugMenuLoadTest,
                         ::testing::Values(LoadCase{"SevenInABuildOfFiveIsTwo", "7", 2}, LoadCase{"InTheBuild", "3", 3},
                                           LoadCase{"FiveIsTheFirst", "5", 0}, LoadCase{"Zero", "0", 0},
                                           LoadCase{"NotANumber", "three", 0}, LoadCase{"Empty", "", 0}),
                         testing_support::CaseName);

// The switch drives the check mark, openAllCritlets and the collection button, which go on and off
// together; the stored ownership is written as 1 and stays so. With three species the keys run
// from 0 to 2, so key 3 must be absent.
TEST(DebugMenuTest, EverySpeciesIsStoredAsOwnedWhicheverWayTheSwitchGoes) {
  GameTestContext context;
  DebugScene s(context);
  s.menu->OpenCritlets();
  EXPECT_TRUE(s.menu->critlets);
  EXPECT_TRUE(s.menu->critletToggle->ActiveSelf());
  EXPECT_TRUE(s.game->openAllCritlets);
  EXPECT_TRUE(s.hud->collectionButton->ActiveSelf());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(i)), 1) << "species " << i;
  EXPECT_FALSE(context.Settings().HasKey(keys::CritletOpen(3))) << "only the species there are";
  s.menu->OpenCritlets();
  EXPECT_FALSE(s.menu->critletToggle->ActiveSelf());
  EXPECT_FALSE(s.game->openAllCritlets);
  EXPECT_FALSE(s.hud->collectionButton->ActiveSelf());
  EXPECT_EQ(context.Settings().GetInt(keys::CritletOpen(2)), 1) << "switching off disowns nothing";
}

// The check mark means hidden: after the first press it shows while screenInfo is off. NoMoney has
// to clear the stored balance along with the HUD's, or the two would disagree.
TEST(DebugMenuTest, TheHudSwitchShadowsAndNoMoney) {
  GameTestContext context;
  DebugScene s(context);
  s.menu->UIToggle();
  EXPECT_TRUE(s.menu->uiToggle->ActiveSelf());
  EXPECT_FALSE(s.hud->screenInfo->ActiveSelf());
  s.menu->UIToggle();
  EXPECT_TRUE(s.hud->screenInfo->ActiveSelf());
  s.menu->ShadowFalse();
  EXPECT_EQ(s.sun->shadows, LightShadows::None);
  s.menu->ShadowTrue();
  EXPECT_EQ(s.sun->shadows, LightShadows::Hard);
  s.menu->NoMoney();
  EXPECT_EQ(s.hud->GetCoins(), 0);
  EXPECT_EQ(context.Settings().GetInt(keys::kCoins), 0);
}

TEST(DebugMenuTest, TheChestButtonPlacesAChestWhateverTheCooldownAndANewPressReplacesAnUnopenedOne) {
  GameTestContext context;
  DebugScene s(context);
  GameObject& chest = context.CreateTemplate("Chest");
  chest.AddComponent<Chest>();
  s.game->chestTemplate = Template{Ref<GameObject>(&chest)};
  // No chest is due: the cooldown has minutes to run.
  AdsTimer::Instance().chestTime = 200;
  // With no offer open and the cooldown running, SpawnChest has to make the offer itself; placing
  // the chest uses it up, so chestOpen reads false again.
  s.game->chestOpen = false;
  s.menu->SpawnChest();
  const Chest* first = s.game->GetChest();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(s.game->chestOpen) << "the chest took the offer";
  EXPECT_LE(glm::length(first->GetTransform().GetPosition()), Config::Instance().critletRadius + 1e-4f)
      << "with no fight and no player it stands by the origin";
  s.menu->SpawnChest();
  // The frame lets the replaced chest go before the chests of that name are counted.
  context.StepFrame();
  EXPECT_NE(s.game->GetChest(), nullptr);
  EXPECT_EQ(context.CountNamed(s.game->GetChest()->GetGameObject().GetName()), 1) << "one chest at a time";
}

// Application holds the build kind globally, so it is set before DebugScene, whose constructor
// steps the frame that starts the menu. ShowDebug(true) has no effect on the panel in a release
// build, while ShowDebug(false) leaves it hidden in both.
TEST(DebugMenuTest, OnlyADevelopmentBuildShowsThePanelOrItsButton) {
  for (const bool development : {true, false}) {
    GameTestContext context;
    Application::SetDevelopmentBuild(development);
    DebugScene s(context);
    EXPECT_EQ(s.menu->openButton->ActiveSelf(), development);
    s.menu->ShowDebug(true);
    EXPECT_EQ(s.menu->menu->ActiveSelf(), development);
    s.menu->ShowDebug(false);
    EXPECT_FALSE(s.menu->menu->ActiveSelf());
  }
}

}  // namespace
