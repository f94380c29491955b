// The game's real content, scene by scene: it loads, plays ten seconds with a team of two without a
// warning, wires the whole HUD, and lays out spawns, healing spots, islands and the player's looks as
// the game expects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ValueWriter.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/navigation/NavSurface.h"
#include "engine/render/Look.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/Heal.h"
#include "game/progression/CritletInfo.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

constexpr int kStartScenes = 3;  // build indexes 0..2; the loop follows
constexpr int kSceneCount = 8;

/// Every line of warning level or worse, while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    id = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
      if (type != LogType::Log) lines.push_back(std::string(LogTypeName(type)) + ": " + message);
    });
  }
  ~LogRecorder() { Log::RemoveListener(id); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> lines;

 private:
  int id = 0;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream all;
  for (const std::string& line : lines) all << "\n  " << line;
  return all.str();
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = std::make_unique<ContentLibrary>(context.GetEngine());
    ASSERT_TRUE(library->Load(std::filesystem::path(CRITLETS_SOURCE_DIR) / "content"))
        << library->Errors().front().ToString();
    ContentLibrary::SetCurrent(library.get());
    ASSERT_EQ(library->SceneCount(), kSceneCount);
  }
  void TearDown() override { ContentLibrary::SetCurrent(nullptr); }

  /// Builds and starts a scene of the build as the game does.
  void Load(int index) {
    ContentErrors errors;
    context.GetEngine().LoadSceneNow(library->SceneName(index), index,
                                     [&](Scene& scene) { library->BuildScene(index, scene, errors); });
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  }
  /// A team of two as a player who caught two Critlets has it: species 0 and 2.
  void StoreTeamOfTwo() {
    context.Settings().SetInt(keys::CritletTeam(0), 1);
    context.Settings().SetInt(keys::CritletTeam(1), 3);
  }
  static std::vector<EnemySpawn*> Spawns(bool catchable) {
    std::vector<EnemySpawn*> found;
    for (EnemySpawn* spawn : FindObjectsOfType<EnemySpawn>(true)) {
      if ((spawn->GetComponent<CritletSpawn>() != nullptr) == catchable) found.push_back(spawn);
    }
    return found;
  }
  static std::vector<NavSurface*> Islands() {
    std::vector<NavSurface*> islands;
    for (int n = 1;; ++n) {
      GameObject* island = engine::Engine::Current().GetActiveScene().FindByPath("/Island " + std::to_string(n));
      NavSurface* ground = island ? island->GetComponent<NavSurface>() : nullptr;
      if (!ground) return islands;
      islands.push_back(ground);
    }
  }

  void ExpectLaidOut(int index);

  GameTestContext context;
  std::unique_ptr<ContentLibrary> library;
};

class ContentSceneTest : public ContentTest, public ::testing::WithParamInterface<int> {};

std::string SceneName(const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); }

/// Every declared UIManager field holds something: references, templates and lists.
void ExpectHudWired() {
  UIManager* hud = UIManager::Find();
  ASSERT_NE(hud, nullptr);
  const nlohmann::ordered_json fields = WriteFields(hud->Type().fields, hud->Type().toOwner(hud));
  for (const auto& [name, value] : fields.items()) {
    EXPECT_FALSE(value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                 (value.is_array() && value.empty()))
        << "UIManager." << name << " is not wired";
  }
}

void ContentTest::ExpectLaidOut(int index) {
  const std::vector<EnemySpawn*> groups = Spawns(false);
  const std::vector<EnemySpawn*> catchable = Spawns(true);
  const std::vector<NavSurface*> islands = Islands();
  const std::vector<Heal*> heals = FindObjectsOfType<Heal>(true);
  if (index == 0) {
    EXPECT_TRUE(groups.empty() && catchable.empty() && heals.empty()) << "the start scene stays calm";
    EXPECT_EQ(islands.size(), 1u);
    return;
  }
  if (index < kStartScenes) {
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(catchable.size(), 1u);
  } else {
    EXPECT_GE(groups.size(), 2u);
    EXPECT_LE(groups.size(), 4u);
    EXPECT_GE(catchable.size(), 1u);
    EXPECT_LE(catchable.size(), 3u);
  }
  std::set<int> numbers;
  for (EnemySpawn* spawn : catchable) numbers.insert(spawn->GetComponent<CritletSpawn>()->spawnerID);
  EXPECT_EQ(numbers.size(), catchable.size()) << "spawner numbers are distinct";
  EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 0 && n <= 2; }));

  ASSERT_GE(islands.size(), 4u);
  EXPECT_LE(islands.size(), 6u);
  for (std::size_t i = 1; i < islands.size(); ++i) {
    const glm::vec3 a = islands[i - 1]->GetTransform().GetPosition();
    const glm::vec3 b = islands[i]->GetTransform().GetPosition();
    EXPECT_LT(glm::distance(a, b), islands[i - 1]->radius + islands[i]->radius) << "island " << i + 1 << " touches the one before";
  }
  ASSERT_EQ(heals.size(), 1u);
  const glm::vec3 island1 = islands[0]->GetTransform().GetPosition();
  const glm::vec3 heal = heals[0]->GetTransform().GetPosition();
  EXPECT_LT(glm::distance(heal, island1), islands[0]->radius) << "on island 1";

  const glm::vec3 start = GameManager::Instance().GetCharacter()->GetTransform().GetPosition();
  std::vector<EnemySpawn*> all = groups;
  all.insert(all.end(), catchable.begin(), catchable.end());
  for (EnemySpawn* spawn : all) {
    const glm::vec3 at = spawn->GetTransform().GetPosition();
    // Within 4 units a fight starts: nothing wakes while the player stands at the start or heals.
    EXPECT_GT(glm::distance(at, start), 8.0f) << spawn->GetGameObject().GetPath();
    EXPECT_GT(glm::distance(at, heal), 8.0f) << spawn->GetGameObject().GetPath();
    EXPECT_GT(glm::distance(at, island1), islands[0]->radius) << "not on island 1: " << spawn->GetGameObject().GetPath();
  }
}

// One test a scene: the content loads once per process, which costs more than the checks.
TEST_P(ContentSceneTest, IsWiredLaidOutAndPlaysTenSecondsWithATeamOfTwoAndNoWarning) {
  const int index = GetParam();
  StoreTeamOfTwo();
  LogRecorder log;
  Load(index);
  ExpectHudWired();
  ExpectLaidOut(index);

  context.StepFrames(60);
  UIManager& hud = UIManager::Instance();
  EXPECT_NE(hud.critletInfos[0].Get(), nullptr) << "a card for each team member";
  EXPECT_NE(hud.critletInfos[1].Get(), nullptr);
  if (GameObject* rateUs = hud.rateUs.Get(); rateUs && rateUs->ActiveSelf()) {
    // The prompt's own scene: it pauses the field until its close button is pressed.
    Button* close = rateUs->GetTransform().Find("Card/CloseButton")->GetGameObject().GetComponent<Button>();
    close->Click();
    EXPECT_FALSE(rateUs->ActiveSelf());
    EXPECT_FALSE(hud.UIActive());
  }
  const std::vector<EnemySpawn*> groups = Spawns(false);
  if (!groups.empty()) {
    // Walk up to the first group: the team must take it on.
    Character* player = GameManager::Instance().GetCharacter();
    ASSERT_NE(player, nullptr);
    player->GetTransform().SetPosition(groups.front()->GetTransform().GetPosition() + glm::vec3(0, 0, -3));
    EXPECT_GT(context.UpdateUntil(120, [] { return GameManager::Instance().attack; }), 0) << "no fight started";
    std::vector<Ref<Enemy>> fighting = groups.front()->enemys;
    ASSERT_FALSE(fighting.empty());
    auto hurt = [&] {
      return std::any_of(fighting.begin(), fighting.end(), [](const Ref<Enemy>& e) {
        return !e.Get() || e->fullHP < e->startFullHP + e->plusFullHP * (e->level - 1);
      });
    };
    EXPECT_GT(context.UpdateUntil(300, hurt), 0) << "the team never hit the group";
  }
  context.StepFrames(600 - static_cast<int>(context.Frame()));
  EXPECT_TRUE(log.lines.empty()) << Joined(log.lines);
}

INSTANTIATE_TEST_SUITE_P(Build, ContentSceneTest, ::testing::Range(0, kSceneCount), SceneName);

// The tuning's promise: the first Critlet alone, at level 1, beats the first scene's groups one after
// the other and is whole again after a rest at the healing spot.
TEST_F(ContentTest, TheFirstCritletAloneBeatsTheFirstGroupsAndHealsBack) {
  context.Settings().SetInt(keys::CritletTeam(0), 1);
  Load(1);
  context.StepFrames(60);
  Character* player = GameManager::Instance().GetCharacter();
  CritletManager& roster = CritletManager::Instance();
  auto first = [&] { return roster.CritletInSlot(0); };
  ASSERT_NE(first(), nullptr);
  for (EnemySpawn* group : Spawns(false)) {
    SCOPED_TRACE(group->GetGameObject().GetPath());
    player->GetTransform().SetPosition(group->GetTransform().GetPosition() + glm::vec3(0, 0, -3));
    ASSERT_GT(context.UpdateUntil(120, [] { return GameManager::Instance().attack; }), 0);
    const std::vector<Ref<Enemy>> fighting = group->enemys;
    const int frames = context.UpdateUntil(60 * 60, [&] {
      return !GameManager::Instance().attack || std::none_of(fighting.begin(), fighting.end(), [](const Ref<Enemy>& e) { return e.Get(); });
    });
    ASSERT_GT(frames, 0) << "the fight never ended";
    ASSERT_NE(first(), nullptr) << "the Critlet fell";
    EXPECT_GT(first()->hp, 0);
    EXPECT_TRUE(std::none_of(fighting.begin(), fighting.end(), [](const Ref<Enemy>& e) { return e.Get(); }));
  }
  EXPECT_LT(first()->hp, first()->fullHp) << "the groups should leave a mark";
  Heal* spot = FindObjectsOfType<Heal>().front();
  player->GetTransform().SetPosition(spot->GetTransform().GetPosition() + glm::vec3(1, 0, 0));
  EXPECT_GT(context.UpdateUntil(60 * 10, [&] { return first()->hp == first()->fullHp; }), 0) << "not healed in 10 s";
}

/// What a skin or hat looks like: every Look under it, with where it sits.
std::string LookSignature(const GameObject& root) {
  std::ostringstream out;
  for (const Look* look : root.GetComponentsInChildren<Look>(true)) {
    const glm::vec3 p = look->GetTransform().GetLocalPosition();
    out << static_cast<int>(look->shape) << ' ' << look->size.x << ',' << look->size.y << ',' << look->size.z << ' '
        << look->color.r << ',' << look->color.g << ',' << look->color.b << ' ' << p.x << ',' << p.y << ',' << p.z
        << ';';
  }
  return out.str();
}

TEST_F(ContentTest, ThePlayerHasAtLeastThreeSkinsAndThreeHatsThatLookDifferent) {
  Load(kStartScenes);
  const Character* player = GameManager::Instance().GetCharacter();
  ASSERT_NE(player, nullptr);
  std::set<std::string> skins;
  for (const auto& skin : player->skins) {
    ASSERT_NE(skin.Get(), nullptr);
    skins.insert(LookSignature(skin->GetGameObject()));
  }
  std::set<std::string> hats;
  for (const auto& hat : player->hats) {
    ASSERT_NE(hat.Get(), nullptr);
    hats.insert(LookSignature(*hat.Get()));
  }
  EXPECT_GE(player->skins.size(), 3u);
  EXPECT_GE(player->hats.size(), 3u);
  EXPECT_EQ(skins.size(), player->skins.size()) << "two skins look alike";
  EXPECT_EQ(hats.size(), player->hats.size()) << "two hats look alike";
  EXPECT_EQ(skins.count(""), 0u) << "a skin without a look";
  EXPECT_EQ(hats.count(""), 0u) << "a hat without a look";
}

// Every screen the HUD can open, opened as the game opens it; its close button must put the field back.
// The revive screen and the ad break have no close button: HudAdScreensTest plays them.
struct ScreenCase {
  const char* name;
  const char* path;                      // the screen under the HUD
  void (*open)(UIManager& hud);
};

CritletConfig* FirstSpecies() { return Config::Instance().critletConfigs.front().Get(); }
void Show(UIManager& hud, const char* path) { hud.GetTransform().Find(path)->GetGameObject().SetActive(true); }

const ScreenCase kScreens[] = {
    {"Settings", "Settings", [](UIManager& hud) { hud.SettingsActive(true); }},
    {"Upgrade", "UpgradeScreen", [](UIManager& hud) { hud.ShowCritletMenu(0); }},
    {"Collection", "CollectionScreen", [](UIManager& hud) { hud.ShowCollection(true); }},
    {"Evolution", "EvolutionScreen", [](UIManager& hud) { hud.ShowEvolutionMenu(FirstSpecies(), 1); }},
    {"NewCritlet", "NewCritletScreen", [](UIManager& hud) { hud.ShowNewCritletMenu(FirstSpecies(), false); }},
    {"Duplicate", "DuplicateScreen", [](UIManager& hud) { hud.ShowFreeCritletMenu(FirstSpecies()); }},
    {"Boost", "BoostScreen", [](UIManager& hud) { hud.BoostMenuActive(true); }},
    {"Chest", "ChestScreen", [](UIManager& hud) { hud.ChestMenuActive(true); }},
    {"Ride", "Rides/Screen", [](UIManager& hud) { Show(hud, "Rides/Screen"); }},
    {"Shop", "Shop/Screen", [](UIManager& hud) { Show(hud, "Shop/Screen"); }},
    {"RateUs", "RateUs", [](UIManager& hud) { hud.ShowRateUs(); }},
    {"NextLevel", "NextLevel", [](UIManager& hud) { hud.NextLevelMenuActive(true); }},
    {"UpgradeTutor", "UpgradeTutor", [](UIManager& hud) { Show(hud, "UpgradeTutor"); }},
    {"TutorToCollection", "TutorToCollection", [](UIManager& hud) { Show(hud, "TutorToCollection"); }},
};

// One scene for all of them: loading the content costs more than the cases.
TEST_F(ContentTest, EveryScreenOpensWithATitleAndItsCloseButtonsGiveTheFieldBack) {
  StoreTeamOfTwo();
  Load(kStartScenes);
  context.StepFrames(40);  // the team stands and the start-up check of the HUD has run
  UIManager& hud = UIManager::Instance();
  Character* player = GameManager::Instance().GetCharacter();
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    c.open(hud);
    Transform* found = hud.GetTransform().Find(c.path);
    ASSERT_NE(found, nullptr);
    GameObject& screen = found->GetGameObject();
    ASSERT_TRUE(screen.ActiveInHierarchy()) << "did not open";
    Transform* title = screen.GetTransform().Find("Card/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->GetGameObject().GetComponent<Text>()->GetText().empty());
    for (const char* close : {"Card/X", "Card/CloseButton"}) {
      c.open(hud);
      context.StepFrame();
      screen.GetTransform().Find(close)->GetGameObject().GetComponent<Button>()->Click();
      context.StepFrame();
      EXPECT_FALSE(screen.ActiveInHierarchy()) << close << " left it open";
      EXPECT_FALSE(hud.UIActive()) << close << " left the field paused";
      EXPECT_TRUE(player->move) << close << " left the player stopped";
    }
  }
}

}  // namespace
