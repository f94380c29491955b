/*
 * Checks the arithmetic between a simulation's plan and its summary, with runs made in memory and
 * no game played. A plan is split into shares of seeds, percentiles are taken over the runs, and
 * hourly rates, advert gaps and milestone times are worked out from them. The results must not
 * depend on the order in which runs arrive, because shares finish in no fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "app/sim/SimulationPlan.h"
#include "app/sim/SimulationResults.h"
#include "tests/fixtures/TableCases.h"

namespace {

using app::SimulationPlan;
using testing_support::PrintTo;

// `sizes` needs an entry for each share, as the test indexes it by share number.
struct ShardCase {
  const char* name;
  int runs;
  int shards;
  std::vector<std::size_t> sizes;  // runs in each share
};

class ShardSplit : public ::testing::TestWithParam<ShardCase> {};

TEST_P(ShardSplit, TheSharesAreContiguousEqualWithinOneAndTogetherEverySeedOnce) {
  const ShardCase& c = GetParam();
  // Shares are appended in index order and never sorted, so the comparison at the end fails on a
  // gap, a repeated seed or shares out of order.
  std::vector<uint64_t> all;
  for (int k = 0; k < c.shards; ++k) {
    SimulationPlan plan;
    plan.runs = c.runs;
    plan.seed = 100;
    plan.shardIndex = k;
    plan.shardCount = c.shards;
    const std::vector<uint64_t> seeds = plan.Seeds();
    EXPECT_EQ(seeds.size(), c.sizes[static_cast<std::size_t>(k)]) << "share " << k;
    all.insert(all.end(), seeds.begin(), seeds.end());
  }
  std::vector<uint64_t> expected(static_cast<std::size_t>(c.runs));
  std::iota(expected.begin(), expected.end(), 100u);
  EXPECT_EQ(all, expected);
}

// In the uneven case the odd run falls to the last share: cutting 10 at 10k/3 rounded down gives
// bounds 0, 3, 6, 10 and so sizes 3, 3, 4.
INSTANTIATE_TEST_SUITE_P(Plans, ShardSplit,
                         ::testing::Values(ShardCase{"Whole", 5, 1, {5}}, ShardCase{"EvenSplit", 8, 4, {2, 2, 2, 2}},
                                           ShardCase{"UnevenSplit", 10, 3, {3, 3, 4}},
                                           ShardCase{"OneEach", 3, 3, {1, 1, 1}}),
                         testing_support::CaseName);

TEST(ParseShardTest, TakesKOfNFromZeroAndRefusesTheRest) {
  int k = -1;
  int n = -1;
  std::string error;
  EXPECT_TRUE(app::ParseShard("0/1", k, n, error));
  EXPECT_TRUE(app::ParseShard("3/4", k, n, error));
  EXPECT_EQ(k, 3);
  EXPECT_EQ(n, 4);
  // An index must be below its count, so 4/4 is out while 3/4 is the last share. A count of 0, a
  // sign, missing halves and trailing text are refused too.
  for (const char* bad : {"4/4", "1/0", "-1/2", "1", "a/b", "1/2/3", "/2", "1/", ""}) {
    EXPECT_FALSE(app::ParseShard(bad, k, n, error)) << bad;
    EXPECT_NE(error.find("K/N"), std::string::npos) << bad << ": " << error;
  }
}

TEST(SpreadTest, NearestRankPercentilesAndRunsThatNeverGotThere) {
  std::vector<double> tenToHundred;
  for (int i = 1; i <= 10; ++i) tenToHundred.push_back(i * 10.0);
  // Unsorted input shows that the spread does not rely on its caller's order. The fixed generator
  // seed repeats the same order on each run.
  std::shuffle(tenToHundred.begin(), tenToHundred.end(), std::mt19937(3));
  const app::Spread spread = app::SpreadOf(tenToHundred);
  // Nearest rank picks a value that occurs: for ten values p10 is the 1st, p50 the 5th and p90 the
  // 9th, with nothing interpolated.
  EXPECT_EQ(spread.p10, 10);
  EXPECT_EQ(spread.p50, 50);
  EXPECT_EQ(spread.p90, 90);
  EXPECT_EQ(spread.mean, 55);
  EXPECT_EQ(spread.reached, 10);

  // Three of ten never reached it: the median is still known, p90 is not.
  std::vector<double> some = {5, 6, 7, 8, 9, 10, 11, app::kNever, app::kNever, app::kNever};
  // The runs that never got there stay in the ranking behind all the others. The 5th of ten is 9,
  // but the 9th is kNever, which becomes null in the JSON, as does the mean.
  const app::Spread partly = app::SpreadOf(some);
  EXPECT_EQ(partly.p50, 9);
  EXPECT_EQ(partly.reached, 7);
  const auto asJson = app::ToJson(partly, true);
  EXPECT_EQ(asJson.dump(), R"({"reached":7,"p10":5.0,"p50":9.0,"p90":null,"mean":null})");
  EXPECT_EQ(app::SpreadOf({}).reached, 0);
}

TEST(SeedRangesTest, ContiguousSeedsFoldIntoRanges) {
  // The input is out of order, and a seed without neighbours becomes a range with equal ends.
  EXPECT_EQ(app::SeedRanges({7, 1, 2, 3, 9, 8, 20}).dump(), "[[1,3],[7,9],[20,20]]");
  EXPECT_EQ(app::SeedRanges({}).dump(), "[]");
}

/// Runs made in memory: a level milestone, coins, adverts, a series of two rows.
app::RunData MadeRun(uint64_t seed, double levelTwoAt, int fightsCoins) {
  app::RunData run;
  run.seed = seed;
  run.summary = {{"simSeconds", 1800.0},
                 {"idleSeconds", 900.0},
                 {"reached", {{"level", {{"1", 0.017}, {"2", levelTwoAt}}}}},
                 {"coinsEarned", {{"fights", fightsCoins}}},
                 {"coinsSpent", {{"zones", 30}}}};
  run.columns = {"level", "coins"};
  run.times = {0, 10};
  // The last row agrees with the flows: 30 coins are spent, so a run that earns 400 ends with 370.
  run.rows = {{1, 0}, {2, static_cast<double>(fightsCoins - 30)}};
  // The two interstitials are 200 s apart. Over both kinds together the gaps are 90 and 110 s.
  run.adverts = {{100, "interstitial", "on_level"}, {190, "rewarded", "heal_widget"}, {300, "interstitial", "on_level"}};
  return run;
}

TEST(SummarizeTest, TheSameRunsInAnyOrderGiveTheSameSummary) {
  SimulationPlan plan;
  plan.runs = 4;
  plan.minutes = 30;
  std::vector<app::RunData> runs = {MadeRun(3, 120, 400), MadeRun(1, 60, 200), MadeRun(4, 150, 500), MadeRun(2, 90, 300)};
  std::vector<app::RunData> shuffled = {runs[2], runs[0], runs[3], runs[1]};
  const auto summary = app::Summarize(plan, "digest", runs);
  // Comparing the dumped text catches a difference in key order or number format as well as in
  // values.
  EXPECT_EQ(summary.dump(), app::Summarize(plan, "digest", shuffled).dump());
  EXPECT_EQ(summary["seeds"].dump(), "[[1,4]]");
  // The four times are 60, 90, 120 and 150 s, and the median by nearest rank is the 2nd.
  EXPECT_EQ(summary["timeTo"]["level"]["2"]["p50"], 90) << "level 1 is where every run starts: no milestone";
  EXPECT_FALSE(summary["timeTo"]["level"].contains("1"));
  EXPECT_EQ(summary["coins"]["earnedPerHour"]["fights"]["p10"], 400) << "200 coins in half an hour";
  EXPECT_EQ(summary["coins"]["spentPerHour"]["zones"]["p90"], 60);
  // Two in each half hour make 4 an hour; the single heal_widget advert makes 2.
  EXPECT_EQ(summary["adverts"]["perHour"]["interstitial"]["p50"], 4);
  EXPECT_EQ(summary["adverts"]["perHourByPlacement"]["heal_widget"]["p50"], 2);
  EXPECT_EQ(summary["adverts"]["gapSeconds"]["interstitial"]["p50"], 200);
  EXPECT_EQ(summary["adverts"]["gapSeconds"]["all"]["p10"], 90);
  EXPECT_EQ(summary["idleShare"]["p50"], 0.5);
  // The runs end with 170, 270, 370 and 470 coins, and p90 of four values is the 4th.
  EXPECT_EQ(summary["end"]["coins"]["p90"], 470);
}

}  // namespace
