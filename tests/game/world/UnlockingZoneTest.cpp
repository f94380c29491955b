/*
 * Tests the zone that sells a later island: it stands at the root while its island is hidden and,
 * once the first slot's cost is 0, activates the island, lets it grow and then hides itself. SetUp
 * wires a coordinator, HUD, player, two islands and the zone with one slot, but starts nothing, so
 * that a test can change costs or add slots before context.Start(). From there the tests step
 * frames of a sixtieth of a second and read the state of zone, islands, HUD and settings.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/SettingsStore.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/Island.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// Island 1 at the origin and island 2 east of it, whose zone (a child until set-up) stands where they
/// meet; opening takes 0.5 s of growth.
class UnlockingZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config = &context.Add<Config>("Config");
    config->islandScaleTime = 0.5f;
    config->confetti = true;
    config->soundActive = true;
    // Two frames at 60 a second, so the payment test sees its coin taken within the three frames
    // it steps.
    config->coinIslandTime = 2.0f / 60.0f;
    config->resourceSpendDelay = 0.1f;
    GameObject& coordinator = context.Create("GameManager");
    game = &coordinator.AddComponent<GameManager>();
    coordinator.AddComponent<StatlogEvents>();
    GameObject& confetti = context.CreateTemplate("Confetti");
    game->openIslandFX = Template{Ref<GameObject>(&confetti)};
    hud = &context.Add<UIManager>("HUD");
    coins = &context.Add<PlayerResource>("Coins");
    hud->coins = coins;
    hud->playerResource = coins;
    GameObject& player = context.Create("Player");
    player.SetTag("Player");
    GameObject& coin = context.CreateTemplate("Coin");
    player.AddComponent<CoinsSpawner>().coinTemplate = Template{Ref<GameObject>(&coin)};
    character = &player.AddComponent<Character>();
    first = &MakeIsland(1, {0, 0, 0});
    second = &MakeIsland(2, {12, 0, 0});
    GameObject& zoneObject = context.Create("Zone", &second->GetTransform());
    zoneObject.SetTag("UnlockingZone");
    // Set in world space after parenting, so the zone stands at x = 6, halfway between the centres
    // at 0 and 12, whatever the scale of island 2.
    zoneObject.GetTransform().SetPosition({6, 0, 0});
    zoneObject.AddComponent<Rigidbody>().isKinematic = true;
    volume = &zoneObject.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {3, 2, 3};
    zone = &zoneObject.AddComponent<UnlockingZone>();
    zone->_boxCollider = volume;
    GameObject& border = context.Create("Border", &zoneObject.GetTransform());
    border.GetTransform().SetLocalScale({2, 1, 2});
    zone->_border = &border;
    GameObject& sound = context.CreateTemplate("OpenSound");
    zone->soundTemplate = Template{Ref<GameObject>(&sound)};
    // Comes last because AddSlot hangs the slot under zone and links it to zone, which must exist
    // by then.
    slot = &AddSlot(5);
  }

  Island& MakeIsland(int number, glm::vec3 at) {
    GameObject& object = context.Create("Island " + std::to_string(number));
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    MeshCollider& ground = object.AddComponent<MeshCollider>();
    ground.size = {8.4f, 1, 8.4f};  // 12.6 units across at this scale: the neighbours meet at x = 6
    Island& island = object.AddComponent<Island>();
    island.number = number;
    return island;
  }
  // Links slot and zone both ways. The order of calls matters: the slot SetUp adds is
  // resources[0], the one whose cost decides the opening, and a test's own slots come after it.
  UnlockingResource& AddSlot(int cost) {
    UnlockingResource& s = context.Add<UnlockingResource>("Slot", &zone->GetTransform());
    s.cost = cost;
    s.unlockingZone = zone;
    zone->resources.emplace_back(&s);
    return s;
  }
  [[nodiscard]] int Count(const std::string& name) { return context.CountNamed(name); }
  [[nodiscard]] int UnlockReports() const {
    int count = 0;
    for (const std::string& name : const_cast<GameTestContext&>(context).Analytics().Names()) count += name == "level_finish";
    return count;
  }

  GameTestContext context;
  Config* config = nullptr;
  GameManager* game = nullptr;
  UIManager* hud = nullptr;
  PlayerResource* coins = nullptr;
  Character* character = nullptr;
  Island* first = nullptr;
  Island* second = nullptr;
  BoxCollider* volume = nullptr;
  UnlockingZone* zone = nullptr;
  UnlockingResource* slot = nullptr;
};

// Hiding island 2 would hide a zone still parented to it, and no one could pay, so set-up moves
// the zone out to the root and keeps its world position.
TEST_F(UnlockingZoneTest, AtSetUpLaterIslandsHideAndTheirZoneStaysAtTheRoot) {
  context.Start();
  EXPECT_TRUE(first->GetGameObject().ActiveSelf());
  EXPECT_FALSE(second->GetGameObject().ActiveSelf());
  EXPECT_EQ(second->unlockingZone.Get(), zone);
  EXPECT_EQ(zone->island.Get(), second);
  EXPECT_EQ(zone->GetTransform().GetParent(), nullptr);
  EXPECT_TRUE(zone->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(zone->GetTransform().GetPosition(), glm::vec3(6, 0, 0)) << "it stays in place";
  EXPECT_TRUE(first->meshCollider->convex);
}

TEST_F(UnlockingZoneTest, TouchingAnOpenIslandGrowsTheFrameOverAFifthOfASecond) {
  context.Start();
  GameObject& border = *zone->_border.Get();
  EXPECT_FALSE(border.ActiveSelf()) << "hidden at start";
  context.StepFrames(2);  // the contact begins, then stays
  ASSERT_TRUE(border.ActiveSelf()) << "island 1 touches the zone";
  EXPECT_LT(border.GetTransform().GetLocalScale().x, 2.0f);
  // 12 frames are 0.2 s, the whole growth, so the frame is back at the full width of 2 that SetUp
  // gave it.
  context.StepFrames(12);
  EXPECT_FLOAT_EQ(border.GetTransform().GetLocalScale().x, 2.0f);
}

// A cost already 0 at start stands for an island bought earlier: progress and island are restored,
// but with no confetti, sound or analytics report.
TEST_F(UnlockingZoneTest, ASlotRestoredAtZeroOpensQuietlyAtStart) {
  slot->cost = 0;
  context.Start();
  EXPECT_TRUE(zone->unlock);
  EXPECT_EQ(game->progress, 1);
  EXPECT_TRUE(second->GetGameObject().ActiveSelf());
  EXPECT_EQ(Count("Confetti"), 0);
  EXPECT_EQ(Count("OpenSound"), 0);
  EXPECT_EQ(UnlockReports(), 0);
  EXPECT_LT(second->GetTransform().GetLocalScale().x, 1.5f) << "it still grows";
  context.StepFrames(30);
  EXPECT_FLOAT_EQ(second->GetTransform().GetLocalScale().x, 1.5f);
  EXPECT_FALSE(zone->GetGameObject().ActiveSelf()) << "the zone goes once the island has grown";
}

TEST_F(UnlockingZoneTest, TheCoinThatPaysTheLastOfThePriceOpensTheIslandAndEndsThePayment) {
  context.Start();
  context.StepFrames(31);  // past the HUD's start-up check
  // Lowered after Start, since a cost of 0 is also looked for at set-up; 1 makes the first coin
  // the last one.
  slot->cost = 1;
  hud->GetCoins(10);
  character->OnTriggerEnter(*volume);
  context.StepFrames(3);
  EXPECT_EQ(slot->cost, 0);
  EXPECT_TRUE(zone->unlock);
  EXPECT_EQ(hud->GetCoins(), 9);
  EXPECT_EQ(game->progress, 1);
  EXPECT_EQ(Count("Confetti"), 1);
  EXPECT_EQ(Count("OpenSound"), 1);
  EXPECT_EQ(context.Settings().GetInt(keys::kIslandNumber), 2) << "island 2 reported";
  EXPECT_EQ(character->RunningRoutineCount(), 0) << "the payment ended";
  context.StepFrames(60);
  EXPECT_EQ(hud->GetCoins(), 9) << "nothing more paid";
}

// slot is resources[0] and extra is resources[1]. A 0 in extra opens nothing, neither at start nor
// through ChangeCost; the 0 in slot does, although its price was 5 until then.
TEST_F(UnlockingZoneTest, OnlyTheFirstOfTwoSlotsOpensTheIsland) {
  UnlockingResource& extra = AddSlot(0);
  context.Start();
  EXPECT_FALSE(zone->unlock) << "the second slot's 0 does not count";
  extra.ChangeCost(0);
  EXPECT_FALSE(zone->unlock);
  slot->ChangeCost(0);
  EXPECT_TRUE(zone->unlock);
}

}  // namespace
