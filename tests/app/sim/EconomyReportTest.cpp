// The report's tables, written from runs made in memory (no charts: those are drawn end to end).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/EconomyReport.h"
#include "app/sim/PlayColumns.h"
#include "app/sim/SimulationResults.h"

namespace {

namespace fs = std::filesystem;

/// A run of 30 minutes reaching value 2 of every milestone at `at` seconds (the league a minute
/// later); "farmLevel" is a milestone this build's columns do not know, as from a newer build.
app::RunData ReportRun(uint64_t seed, double at, double coins) {
  // Every milestone gets the same two entries, so a loop over the columns can expect a table for
  // each without a list of its own.
  app::RunData run;
  run.seed = seed;
  nlohmann::json reached = {{"farmLevel", {{"1", 0.017}, {"2", at}}}};
  for (const app::PlayColumn& column : app::PlayColumns()) {
    // With `at` 120, league value 2 comes at 180 s and the other milestones' at 120 s. The minute
    // between them shows whether a row was filled from its own column.
    if (column.IsMilestone()) reached[std::string(column.name)] = {{"1", 0.017}, {"2", at + (column.name == "league" ? 60 : 0)}};
  }
  run.summary = {{"simSeconds", 1800.0},
                 {"idleSeconds", 0.0},
                 {"reached", reached},
                 {"coinsEarned", {{"fights", 100}}},
                 {"coinsSpent", {{"zones", 50}}}};
  // Each row holds its values in the order of `columns`, and `times` has one entry for each row.
  // The last row is the end of the run, so `coins` is what the run has in hand at 1800 s.
  run.columns = {"level", "league", "coins"};
  run.times = {0, 1800};
  run.rows = {{1, 1, 0}, {2, 2, coins}};
  return run;
}

class EconomyReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder, which
    // TearDown deletes whole.
    folder = fs::path(::testing::TempDir()) / ("critlets-report-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The view keeps a pointer to `runs`, so the caller's vector must outlive it. That is why the
  // tests name their vectors instead of passing temporaries.
  app::SimulationView View(const std::string& label, std::vector<app::RunData>& runs) {
    app::SimulationPlan plan;
    plan.runs = static_cast<int>(runs.size());
    plan.minutes = 30;
    return {label, plan, app::Summarize(plan, label, runs), &runs};
  }

  // Writes the report into the test's folder and reads it back whole, so the tests check the text
  // on disk.
  std::string Report(const std::vector<app::SimulationView>& views) {
    std::string error;
    EXPECT_TRUE(app::WriteReport(folder, views, "critlets simulate", false, error)) << error;
    std::ifstream in(folder / "report.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
};

TEST_F(EconomyReportTest, EveryLabelledColumnIsARowAndEveryMilestoneATableEvenOneThisBuildDoesNotKnow) {
  std::vector<app::RunData> runs = {ReportRun(1, 120, 40), ReportRun(2, 240, 80)};
  const std::string report = Report({View("content", runs)});
  for (const app::PlayColumn& column : app::PlayColumns()) {
    if (!column.label.empty()) {
      EXPECT_NE(report.find("| " + std::string(column.label) + " |"), std::string::npos) << column.name;
    }
    if (column.IsMilestone()) {
      EXPECT_NE(report.find("| " + std::string(column.milestone.title) + " |"), std::string::npos) << column.name;
    }
  }
  // The runs get there at 120 and 240 s, which is 2 and 4 minutes. By nearest rank, p10 and the
  // median of two values are both the lower one and p90 the higher, hence 2, 2, 4.
  EXPECT_NE(report.find("| Level 2 | 2/2 | 2 | 2 | 4 |"), std::string::npos) << report;
  EXPECT_NE(report.find("| League 2 | 2/2 | 3 | 3 | 5 |"), std::string::npos) << report;
  EXPECT_NE(report.find("| Minutes to reach each farmLevel |"), std::string::npos) << report;
  EXPECT_NE(report.find("| farmLevel 2 | 2/2 |"), std::string::npos) << report;
  EXPECT_NE(report.find("| Coins in hand | 40 | 40 | 80 |"), std::string::npos) << report;
  EXPECT_EQ(report.find("| Level 1 |"), std::string::npos) << "where every run starts is no milestone";
}

TEST_F(EconomyReportTest, AComparisonShowsBothAndTheDifferenceOfEachPercentile) {
  // Seed by seed, the second set is a minute faster and ends with half as many coins again.
  std::vector<app::RunData> a = {ReportRun(1, 120, 40), ReportRun(2, 240, 80)};
  std::vector<app::RunData> b = {ReportRun(1, 60, 60), ReportRun(2, 180, 120)};
  const std::string report = Report({View("content", a), View("cheaper", b)});
  // The second view is named first, as the one measured against the first.
  EXPECT_NE(report.find("# Economy comparison: cheaper against content"), std::string::npos) << report;
  EXPECT_NE(report.find("| Coins in hand | 40 / 40 / 80 | 60 / 60 / 120 | +20 (+50 %) / +20 (+50 %) / +40 (+50 %) |"),
            std::string::npos)
      << report;
  // Differences are taken percentile by percentile and relative to the first view: 1 - 2 is -50 %,
  // while 3 - 4 is only -25 %.
  EXPECT_NE(report.find("| Level 2 | 2/2 | 2/2 | 2 / 2 / 4 | 1 / 1 / 3 | -1 (-50 %) / -1 (-50 %) / -1 (-25 %) |"),
            std::string::npos)
      << report;
}

}  // namespace
