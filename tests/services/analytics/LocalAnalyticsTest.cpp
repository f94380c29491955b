#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/analytics/LocalAnalytics.h"

namespace {

using namespace services;
namespace fs = std::filesystem;

class LocalAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("critlets-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(LocalAnalyticsTest, EventsAreBufferedUntilSentAndKeepTheirParameterOrder) {
  const fs::path db = dir / "analytics.db";
  {
    LocalAnalytics analytics(db);
    analytics.ReportEvent("level_start", {{"level_number", 3}, {"level_name", std::string("level3_1")}, {"ok", true}});
    analytics.DesignEvent("upgrade");
    EXPECT_EQ(LocalAnalytics::ReadAll(db).size(), 0u) << "nothing written before a send";
    analytics.SendNow();
    EXPECT_EQ(LocalAnalytics::ReadAll(db).size(), 2u);
    analytics.ReportPurchase({{"currency", std::string("USD")}, {"value", 0.25}});
  }  // the rest is written when the service closes (the game quits)
  const auto events = LocalAnalytics::ReadAll(db);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "level_start");
  ASSERT_EQ(events[0].params.size(), 3u);
  EXPECT_EQ(events[0].params[0].first, "level_number");
  EXPECT_EQ(std::get<int>(events[0].params[0].second), 3);
  EXPECT_EQ(events[0].params[1].first, "level_name");
  EXPECT_EQ(events[0].params[2].first, "ok");
  EXPECT_EQ(events[1].kind, "design");
  EXPECT_EQ(events[2].kind, "purchase");
  EXPECT_DOUBLE_EQ(std::get<double>(events[2].params[1].second), 0.25);
  EXPECT_EQ(events[0].time.size(), 20u) << "UTC ISO 8601 with seconds";
}

TEST_F(LocalAnalyticsTest, AnUnreadableStoreIsMovedAsideAndANewOneStarted) {
  const fs::path db = dir / "analytics.db";
  std::ofstream(db) << "this is not a database at all, just some text that is long enough";
  {
    LocalAnalytics analytics(db);
    analytics.ReportEvent("level_start", {});
  }
  EXPECT_TRUE(fs::exists(dir / "analytics.db.bad"));
  EXPECT_EQ(LocalAnalytics::ReadAll(db).size(), 1u);
}

}  // namespace
