/*
 * Pins down how the shared instance of a component type is registered, looked up and released.
 * Config registers itself at set-up and removes a later duplicate, while GameManager is registered
 * by its first lookup. Each test adds components, runs their set-up with Start and compares what
 * Instance() returns.
 */
#include <gtest/gtest.h>

#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "tests/fixtures/GameTestContext.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;

/// Looks up the config in its own set-up, before the config's set-up has run.
class EarlyReader final : public Component {
 public:
  static constexpr const char* TypeName = "EarlyReader";
  void Awake() override { seen = &Config::Instance(); }
  Config* seen = nullptr;
};

TEST(SingletonTest, AMissingConfigIsCreatedEmpty) {
  GameTestContext context;
  context.Start();
  Config& config = Config::Instance();
  EXPECT_EQ(config.GetName(), "Config") << "a new object named after the type";
  EXPECT_FALSE(config.soundActive);
  EXPECT_FALSE(config.loadingActive);
  EXPECT_EQ(config.maxCoins, 0);
  // A second lookup must give the same object and not create another one.
  EXPECT_EQ(&Config::Instance(), &config);
}

TEST(SingletonTest, ASecondInstanceRemovesItsWholeObject) {
  GameTestContext context;
  Config& first = context.Add<Config>("First");
  Config& second = context.Add<Config>("Second");
  // The child shows that a duplicate with objects below it can be removed as well.
  context.Create("Child", &second.GetTransform());
  Ref<GameObject> secondObject(&second.GetGameObject());
  context.Start();
  EXPECT_EQ(&Config::Instance(), &first);
  EXPECT_FALSE(secondObject) << "the second object goes at its set-up";
  // The reference is already empty after Start; the frame lets the removal finish before the scene
  // is searched by path.
  context.StepFrame();
  EXPECT_EQ(context.GetScene().FindByPath("/Second"), nullptr);
}

// The reader is added first, so its lookup registers the config before the config's own set-up
// runs. That set-up then finds itself registered and must not take this for a duplicate and remove
// its own object.
TEST(SingletonTest, AnInstanceLookedUpBeforeItsOwnSetUpStaysRegistered) {
  GameTestContext context;
  EarlyReader& reader = context.Add<EarlyReader>("Reader");
  Config& config = context.Add<Config>("Config");
  context.Start();
  EXPECT_EQ(reader.seen, &config);
  EXPECT_EQ(&Config::Instance(), &config);
  EXPECT_TRUE(Ref<GameObject>(&config.GetGameObject()));
}

TEST(SingletonTest, ARegistrationEndsWithItsComponent) {
  GameTestContext context;
  Config& old = context.Add<Config>("Old");
  context.Start();
  EXPECT_EQ(&Config::Instance(), &old);
  Destroy(old.GetGameObject());
  // The registration outlives no component: once the old one is gone, a lookup must not return it.
  context.StepFrame();
  Config& fresh = context.Add<Config>("Fresh");
  EXPECT_EQ(&Config::Instance(), &fresh) << "the next lookup finds the new scene's own instance";
}

// Two managers can coexist after set-up, so the lookup has to choose, and it takes the one added
// first.
TEST(SingletonTest, CoordinatorsThatSkipRegistrationAreRegisteredAtTheFirstLookup) {
  GameTestContext context;
  context.Add<Config>("Config");
  GameManager& first = context.Add<GameManager>("GameManager");
  GameManager& second = context.Add<GameManager>("Other");
  context.Start();
  EXPECT_TRUE(Ref<GameObject>(&second.GetGameObject())) << "no registration at set-up: nothing is removed";
  EXPECT_EQ(&GameManager::Instance(), &first) << "the first in scene order";
}

}  // namespace
