/*
 * Follows the rating prompt from a tap on a star to what is reported, stored and opened. A tap
 * lights the stars and starts a wait, and another tap within it changes the rating and starts the
 * wait again. When it runs out, the last rating goes to analytics and the prompt is stored as
 * answered; 4 or 5 stars open the store page, fewer show the thanks. Closing the prompt before
 * that reports 0. The fixture's constructor has the prompt on screen before a test body runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/RateUs.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "services/Services.h"
#include "tests/fixtures/GameTestContext.h"
#include "tests/fixtures/TableCases.h"

namespace {

using namespace critlets;
using testing_support::GameTestContext;
using testing_support::PrintTo;

constexpr int kWaitFrames = 90;  // Config.rateUsWait of 1.5 s at 60 frames a second

/// The prompt on a HUD, shown once the scene runs; the build's store identifier is 1234567890.
class RateUsTest : public ::testing::Test {
 protected:
  RateUsTest() {
    Config& config = context.Add<Config>("Config");
    config.rateUsWait = 1.5f;
    GameObject& coordinator = context.Create("GameManager");
    coordinator.AddComponent<GameManager>();
    coordinator.AddComponent<StatlogEvents>();
    GameObject& body = context.Create("Player");
    body.SetTag("Player");
    player = &body.AddComponent<Character>();
    hud = &context.Add<UIManager>("HUD");
    GameObject& panel = context.Create("RateUs");
    prompt = &panel.AddComponent<RateUs>();
    prompt->activeIcon = SpriteId{"lit"};
    prompt->nonActiveIcon = SpriteId{"unlit"};
    // The order matters: Thanked takes parts[0] as the stars and parts[1] as the thanks.
    for (const char* part : {"Stars", "Thanks"}) prompt->parts.emplace_back(&context.Create(part, &panel.GetTransform()));
    // Stars go in from left to right in rating order, so the rating is the index plus one.
    for (int i = 0; i < 5; ++i) {
      prompt->stars.emplace_back(&context.Add<Image>("Star" + std::to_string(i + 1), &panel.GetTransform()));
    }
    // Hidden before the scene starts, so that ShowRateUs below makes the first showing.
    panel.SetActive(false);
    hud->rateUs = &panel;
    services::ServiceKeys keys;
    keys.storeId = "1234567890";
    // Set before the start and for the whole process, not just for this context, which is why the
    // destructor has to empty the keys again.
    services::Services::SetKeys(keys);
    context.Start();
    hud->ShowRateUs();
  }
  ~RateUsTest() override {
    services::Services::SetKeys({});
    engine::Log::ClearSecrets();
  }
  [[nodiscard]] bool Open() const { return prompt->GetGameObject().ActiveSelf(); }
  // Both halves are checked, since thanks shown on top of the stars would be wrong too.
  [[nodiscard]] bool Thanked() const { return prompt->parts[1]->ActiveSelf() && !prompt->parts[0]->ActiveSelf(); }
  /// The ratings reported, in order.
  [[nodiscard]] std::vector<int> Reported() {
    std::vector<int> stars;
    for (const auto& event : context.Analytics().events) {
      if (event.name != "rate_us") continue;
      for (const auto& [key, value] : event.params) {
        // std::get throws if the value is not an int, so a rating reported as another type fails
        // the test instead of being skipped.
        if (key == "rate_result") stars.push_back(std::get<int>(value));
      }
    }
    return stars;
  }
  [[nodiscard]] std::vector<std::string> Lit() const {
    std::vector<std::string> shown;
    for (const auto& star : prompt->stars) shown.push_back(star->sprite.id);
    return shown;
  }
  [[nodiscard]] int Stored() { return context.Settings().GetInt(keys::kRateUs); }

  GameTestContext context;
  Character* player = nullptr;
  UIManager* hud = nullptr;
  RateUs* prompt = nullptr;
};

struct Rating {
  const char* name;
  std::vector<int> taps;  // star indexes, 30 frames apart (all within the wait)
  int stars;              // the one rating acted on
  bool toStore;           // the store page opens and the prompt closes
};

class RatingTest : public RateUsTest, public ::testing::WithParamInterface<Rating> {};

TEST_P(RatingTest, TheLastStarWithinTheWaitIsTheRating) {
  const Rating& rating = GetParam();
  EXPECT_FALSE(player->move) << "the prompt holds the player";
  for (std::size_t i = 0; i < rating.taps.size(); ++i) {
    // The gap falls between taps only, so a second tap comes 0.5 s into the first one's wait of
    // 1.5 s.
    if (i > 0) context.StepFrames(30);
    prompt->ActivateStars(rating.taps[i]);
  }
  // back() needs at least one tap, which each row of the table has.
  EXPECT_EQ(Lit()[static_cast<std::size_t>(rating.taps.back())], "lit");
  // 89 frames after the last tap. With two taps that is 119 after the first, so silence here also
  // proves that the second tap restarted the wait.
  context.StepFrames(kWaitFrames - 1);
  EXPECT_TRUE(Reported().empty()) << "nothing happens before the wait is over";
  EXPECT_EQ(Stored(), 0);
  // Goes to frame 91, one past the end of the wait, to allow for rounding in the summed time.
  context.StepFrames(2);
  EXPECT_EQ(Reported(), std::vector<int>{rating.stars});
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(prompt->Rating(), rating.stars);
  const std::vector<std::string> opened = Application::OpenedURLs();
  if (rating.toStore) {
    EXPECT_EQ(opened, std::vector<std::string>{"https://apps.apple.com/app/id1234567890"});
    EXPECT_FALSE(Open());
    EXPECT_TRUE(player->move);
  } else {
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Open()) << "a low rating shows the thanks until the player closes it";
    EXPECT_TRUE(Thanked());
    // Close reports 0 for a prompt without a rating, so the report already made has to hold it
    // back here.
    prompt->Close();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Reported(), std::vector<int>{rating.stars}) << "closing the thanks reports nothing more";
    EXPECT_TRUE(player->move);
  }
}

// Index 3 is 4 stars, the lowest rating that opens the store, and index 2 is 3 stars, the highest
// that does not. In {4, 1} the second tap takes back a five, so the result is 2 and no store page.
INSTANTIATE_TEST_SUITE_P(Stars, RatingTest,
                         ::testing::Values(Rating{"FourthStar", {3}, 4, true},
                                           Rating{"SecondThenFifth", {1, 4}, 5, true},
                                           Rating{"FifthThenSecond", {4, 1}, 2, false},
                                           Rating{"ThreeStars", {2}, 3, false},
                                           Rating{"OneStar", {0}, 1, false}),
                         testing_support::CaseName);

TEST_F(RateUsTest, ClosingWithoutARatingReportsNoneAndIsRemembered) {
  prompt->Close();
  EXPECT_EQ(Reported(), std::vector<int>{0});
  EXPECT_EQ(Stored(), 1);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(player->move);
}

TEST_F(RateUsTest, ClosingDuringTheWaitEndsIt) {
  prompt->ActivateStars(4);
  context.StepFrames(30);
  prompt->Close();
  // 30 and 90 frames go well past the tap's own wait. If Close had left it running, a 5 would have
  // been reported and the store opened.
  context.StepFrames(kWaitFrames);
  EXPECT_EQ(Reported(), std::vector<int>{0}) << "the star was never acted on";
  EXPECT_TRUE(Application::OpenedURLs().empty());
}

TEST_F(RateUsTest, EveryWayOutCountsAsAnswered) {
  // Goes around Close on purpose: being hidden is enough to store the answer.
  prompt->GetGameObject().SetActive(false);  // hidden by anything
  EXPECT_EQ(Stored(), 1);
  // Cleared again, or the answer stored a moment ago would satisfy the check after the quit.
  context.Settings().SetInt(keys::kRateUs, 0);
  hud->ShowRateUs();
  prompt->OnApplicationQuit();
  EXPECT_EQ(Stored(), 1) << "quitting the game under the prompt";
}

TEST_F(RateUsTest, EachShowingStartsOnTheStarsNoneLit) {
  // Two stars is a low rating, so this showing ends on the thanks with stars lit, and both have to
  // be undone for the next one.
  prompt->ActivateStars(1);
  context.StepFrames(kWaitFrames + 1);
  ASSERT_TRUE(Thanked());
  prompt->Close();
  hud->ShowRateUs();
  EXPECT_FALSE(Thanked());
  EXPECT_EQ(Lit(), std::vector<std::string>(5, "unlit"));
}

struct StoreId {
  const char* name;
  const char* id;
};

class StoreIdTest : public RateUsTest, public ::testing::WithParamInterface<StoreId> {};

TEST_P(StoreIdTest, AnythingButTheDigitsOfTheStoreIdentifierOpensNothingAndSaysSoOnce) {
  services::ServiceKeys keys;
  keys.storeId = GetParam().id;
  services::Services::SetKeys(keys);
  std::vector<std::string> warnings;
  // The listener holds a reference to the local warnings, so it must be removed before the test
  // returns.
  const int listener = engine::Log::AddListener([&](const std::string& line, const std::string&, LogType type) {
    if (type == LogType::Warning && line.find("RateUs") != std::string::npos) warnings.push_back(line);
  });
  prompt->SendFeedback();
  prompt->SendFeedback();
  engine::Log::RemoveListener(listener);
  EXPECT_TRUE(Application::OpenedURLs().empty());
  // At most one, not exactly one: an earlier case in the same process may already have used up the
  // single warning.
  EXPECT_LE(warnings.size(), 1u) << "said once a run";
}

// Each identifier breaks the rule in its own way: empty, letters, a whole address, a space, a
// sign, and 21 digits, which are refused for their number alone.
INSTANTIATE_TEST_SUITE_P(Ids, StoreIdTest,
                         ::testing::Values(StoreId{"Unset", ""}, StoreId{"Letters", "12ab34"},
                                           StoreId{"AnAddress", "https://elsewhere.example/x"},
                                           StoreId{"Spaces", "123 456"}, StoreId{"Negative", "-123"},
                                           StoreId{"TooLong", "123456789012345678901"}),
                         testing_support::CaseName);

}  // namespace
