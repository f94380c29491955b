/*
 * Builds two neighbours under one island and runs the content check over the scene, then compares
 * the reasons it reports with those a case lists. The table covers two separate rules, distance
 * and identity, and a last test ties the distance limit to the constants it comes from.
 */
#include <gtest/gtest.h>

#include "game/creatures/CritletSpawn.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/Heal.h"
#include "game/creatures/SpawnLayout.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using testing_support::PrintTo;

struct LayoutCase {
  const char* name;
  float apart;      // units between the second spawn (or spot) and the first
  bool healSpot;    // the second is a healing spot, not a spawn
  int identities[2];
  std::vector<std::string> mistakes;  // the start of each reason, in order
};

class SpawnLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SpawnLayoutTest, TheContentCheckFindsSpawnsTooCloseAndIdentitiesNotTheirOwn) {
  const LayoutCase& c = GetParam();
  GameTestContext context;
  GameObject& island = context.Create("Island");
  island.GetTransform().SetPosition({10, 0, 10});
  GameObject& first = context.Create("Wild Critlet", &island.GetTransform());
  first.AddComponent<EnemySpawn>();
  first.AddComponent<CritletSpawn>().identity = c.identities[0];
  GameObject& second = context.Create("Second", &island.GetTransform());
  // Both are children of the island, so the local offset is also their distance in the world; the
  // island's own position cancels out.
  second.GetTransform().SetLocalPosition({c.apart, 0, 0});
  if (c.healSpot) {
    second.AddComponent<Heal>();
  } else {
    second.AddComponent<EnemySpawn>();
    second.AddComponent<CritletSpawn>().identity = c.identities[1];
  }
  ContentErrors errors;
  SpawnLayout::Check(context.GetScene(), "scenes/Test.json", errors);
  ASSERT_EQ(errors.size(), c.mistakes.size());
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].file, "scenes/Test.json");
    // rfind from position 0 gives 0 just when the reason starts with the expected text, so the
    // rest of the wording is free to change.
    EXPECT_EQ(errors[i].reason.rfind(c.mistakes[i], 0), 0u) << errors[i].ToString();
  }
}

// The limit lies above 8.6 and no higher than 9, and the identity cases stand 12 apart so that
// distance adds no second mistake.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SpawnLayoutTest,
    ::testing::Values(LayoutCase{"FarEnough", 9.0f, false, {301, 302}, {}},
                      LayoutCase{"WithinStartPlusLeave", 8.6f, false, {301, 302}, {"stands 8.60 units from the spawn"}},
                      LayoutCase{"SpotTooClose", 8.0f, true, {301, 0}, {"stands 8.00 units from the healing spot"}},
                      LayoutCase{"SameIdentity", 12.0f, false, {301, 301}, {"301 is already the identity of"}},
                      LayoutCase{"NoIdentity", 12.0f, false, {0, 302}, {"expected a positive number"}}),
    testing_support::CaseName);

TEST(SpawnLayoutRuleTest, TheLeastDistanceIsTheStartPlusTheLeaveDistance) {
  EXPECT_FLOAT_EQ(SpawnLayout::LeastApart(), EnemySpawn::kStartDistance + EnemySpawn::kAbandonDistance);
}

}  // namespace
