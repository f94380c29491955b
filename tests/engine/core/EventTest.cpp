/*
 * Checks how an event behaves when its handlers change while it is being raised, and when the
 * object that owns a handler is destroyed. Only the owner case needs a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Objects.h"
#include "tests/fixtures/SceneTestContext.h"

namespace {

using namespace engine;

TEST(EventTest, HandlersJoiningDuringARaiseWaitForTheNextOne) {
  Event<int> coins;
  std::vector<std::string> calls;
  coins.Add([&](int n) {
    calls.push_back("first " + std::to_string(n));
    coins.Add([&](int m) { calls.push_back("late " + std::to_string(m)); });
  });
  coins.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
}

TEST(EventTest, AHandlerRemovedDuringARaiseIsNotCalled) {
  Event<> ping;
  int second = 0;
  EventToken secondToken;
  // The token is captured by reference because it is assigned after this handler is added; by the
  // time of the raise it names the second handler.
  ping.Add([&] { ping.Remove(secondToken); });
  secondToken = ping.Add([&] { ++second; });
  ping.Raise();
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(ping.HasSubscribers());
}

TEST(EventTest, AnOwnersHandlerGoesWithTheOwner) {
  testing_support::SceneTestContext context;
  GameObject& listener = context.Create("Listener");
  Event<bool> music;
  int calls = 0;
  music.Add(listener, [&](bool) { ++calls; });
  music.Raise(true);
  Destroy(listener);
  music.Raise(false);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(music.HasSubscribers());
}

}  // namespace
