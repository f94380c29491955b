/*
 * Exercises LocalAnalytics against real SQLite files and checks what reaches the disk, when it
 * gets there and what happens if the file can't be used. Most tests construct the service on a
 * database path inside an inner block, report events, and let the end of the block destroy it,
 * because destruction writes whatever is still buffered. The static ReadAll then loads the file
 * again for comparison. Raw sqlite3 calls set up states the service wouldn't produce itself, such
 * as a held lock, an older table or a higher schema number.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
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
    // The process id keeps test binaries running at the same time out of each other's directory.
    // Tests within one process share the path in turn, so it is emptied first in case an earlier
    // run with the same id left files behind.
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
    EXPECT_EQ(LocalAnalytics::ReadAll(db)->size(), 0u) << "nothing written before a send";
    analytics.SendNow();
    EXPECT_EQ(LocalAnalytics::ReadAll(db)->size(), 2u);
    analytics.ReportPurchase({{"currency", std::string("USD")}, {"value", 0.25}});
  }  // the rest is written when the service closes (the game quits)
  const auto events = *LocalAnalytics::ReadAll(db);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "level_start");
  ASSERT_EQ(events[0].params.size(), 3u);
  EXPECT_EQ(events[0].params[0].first, "level_number");
  // std::get throws if the variant holds another type, so this also proves that an int comes back
  // from storage as an int and not as a double or text.
  EXPECT_EQ(std::get<int>(events[0].params[0].second), 3);
  EXPECT_EQ(events[0].params[1].first, "level_name");
  EXPECT_EQ(events[0].params[2].first, "ok");
  EXPECT_EQ(events[1].kind, "design");
  EXPECT_EQ(events[2].kind, "purchase");
  EXPECT_DOUBLE_EQ(std::get<double>(events[2].params[1].second), 0.25);
  // The form is that of 2026-12-01T10:00:00Z: ten characters of date, the T, eight of time and the
  // Z make 20. Fractions of a second would make it longer.
  EXPECT_EQ(events[0].time.size(), 20u) << "UTC ISO 8601 with seconds";
}

TEST_F(LocalAnalyticsTest, AnUnreadableStoreIsMovedAsideToANameOfItsOwnAndANewOneStarted) {
  const fs::path db = dir / "analytics.db";
  std::vector<std::string> moved;
  for (const char* text : {"this is not a database at all, just some text that is long enough", "nor is this one"}) {
    // Opening the stream truncates the file. On the second pass this wipes the good store left by
    // the first pass, so the service meets a damaged file at the same path again.
    std::ofstream(db) << text;
    std::string error;
    // This read has to come before the service is constructed on the path, since afterwards the
    // damaged file has been moved away and a fresh store takes its place.
    EXPECT_FALSE(LocalAnalytics::ReadAll(db, &error)) << "reading reports the damage";
    EXPECT_FALSE(error.empty());
    LocalAnalytics analytics(db);
    analytics.ReportEvent("level_start", {});
    moved.push_back(analytics.MovedAsidePath());
  }
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NE(moved[0], moved[1]) << "the second damaged store does not overwrite the first";
  std::string kept;
  std::getline(std::ifstream(moved[0]), kept);
  EXPECT_EQ(kept.rfind("this is not", 0), 0u) << kept;
  // Only the second pass's event is left: the store holding the first one was overwritten with
  // text.
  EXPECT_EQ(LocalAnalytics::ReadAll(db)->size(), 1u);
}

TEST_F(LocalAnalyticsTest, TextThatIsNotUtf8IsStoredWithTheBadBytesReplaced) {
  const fs::path db = dir / "analytics.db";
  // As a tampered "ActiveAdPlacement" reaches the canceled-advert event at start.
  const std::string placement = std::string("revive\xff_") + "\xc3" + "\xe2\x82" + "\xed\xa0\x80" + "ok";
  {
    LocalAnalytics analytics(db);
    analytics.ReportEvent("video_ads_watch", {{"placement", placement}, {std::string("k\x80"), 1}});
    // c0 af is an overlong encoding of a slash, which UTF-8 forbids even though the bytes have the
    // shape of a two-byte sequence.
    analytics.ReportEvent(std::string("bad\xc0\xaf"), {});
  }  // written at quit: nothing throws, nothing is lost
  const auto events = *LocalAnalytics::ReadAll(db);
  ASSERT_EQ(events.size(), 2u);
  const std::string replacement = "\xEF\xBF\xBD";
  // Each bad byte gets its own replacement, not each bad sequence: one for ff, then after the
  // underscore 1 + 2 + 3 = 6 for c3, e2 82 and ed a0 80.
  EXPECT_EQ(std::get<std::string>(events[0].params[0].second),
            "revive" + replacement + "_" + replacement + replacement + replacement + replacement + replacement + replacement +
                "ok");
  EXPECT_EQ(events[0].params[1].first, "k" + replacement);
  EXPECT_EQ(events[1].name, "bad" + replacement + replacement);
  EXPECT_EQ(LocalAnalytics::ValidUtf8("Zoë 🐾"), "Zoë 🐾") << "valid text is kept as it is";
}

TEST_F(LocalAnalyticsTest, AFailedWriteKeepsItsEventsAndTheNextSendWritesThem) {
  const fs::path db = dir / "analytics.db";
  LocalAnalytics analytics(db);
  analytics.ReportEvent("level_start", {{"level_number", 1}});
  {
    // Another process holds the write lock longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would defer it until the first write,
    // and SendNow would then succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    analytics.SendNow();
    EXPECT_EQ(analytics.BufferedCount(), 1u);
    EXPECT_EQ(analytics.WrittenCount(), 0u);
    // The lock must be released before the second SendNow, or that one would fail as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  analytics.SendNow();
  EXPECT_EQ(analytics.BufferedCount(), 0u);
  // Exactly one row shows that the failed attempt left nothing behind that the retry would
  // duplicate.
  EXPECT_EQ(LocalAnalytics::ReadAll(db)->size(), 1u);
}

TEST_F(LocalAnalyticsTest, EachEventCarriesThePlayClockBesideItsUtcTime) {
  const fs::path db = dir / "analytics.db";
  // Declared outside the block because the clock lambda holds a reference to it, so it has to
  // outlive the service.
  double now = 0;
  {
    LocalAnalytics analytics(db);
    analytics.ReportEvent("before_the_clock", {});
    analytics.SetPlayClock([&now] { return now; });
    // The clock is read when an event is reported, not when it is written. All three events are
    // written at the end of the block, when now is about 3600.0167, yet this one must keep 12.346.
    now = 12.3456789;
    analytics.ReportEvent("level_start", {});
    now = 3600.0 + 1.0 / 60.0;
    analytics.DesignEvent("upgrade");
  }
  const auto events = *LocalAnalytics::ReadAll(db);
  ASSERT_EQ(events.size(), 3u);
  // Setting a clock later doesn't fill in events that are already buffered.
  EXPECT_FALSE(events[0].playSeconds) << "no clock, no play time";
  ASSERT_TRUE(events[1].playSeconds);
  EXPECT_DOUBLE_EQ(*events[1].playSeconds, 12.346) << "kept to the millisecond";
  ASSERT_TRUE(events[2].playSeconds);
  EXPECT_DOUBLE_EQ(*events[2].playSeconds, 3600.017);
  EXPECT_EQ(events[2].time.size(), 20u);
}

/// A store as the game wrote it before play times were kept: the table, no schema version.
void WriteUnnumberedStore(const fs::path& db) {
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &old), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(old,
                         "CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, kind TEXT NOT NULL, "
                         "name TEXT NOT NULL, params TEXT NOT NULL);"
                         "INSERT INTO events (time, kind, name, params) VALUES "
                         "('2026-12-01T10:00:00Z', 'event', 'level_start', '{\"level_number\":4}')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(old);
}

// Gives the schema number SQLite keeps in the database header, which is 0 until something sets it,
// or -1 if the query yields no row.
int StoredVersion(const fs::path& db) {
  sqlite3* reader = nullptr;
  sqlite3_open(db.c_str(), &reader);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(reader, "PRAGMA user_version", -1, &statement, nullptr);
  // The column has to be read before the statement is finalized, which invalidates its row.
  const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(reader);
  return version;
}

TEST_F(LocalAnalyticsTest, AStoreFromBeforePlayTimesIsReadAsItIsAndMigratedWhenTheGameOpensIt) {
  const fs::path db = dir / "analytics.db";
  WriteUnnumberedStore(db);
  // Reading comes before the service opens the file, so this covers a table that still has no
  // place for play times: the row loads with playSeconds empty.
  const auto before = LocalAnalytics::ReadAll(db);
  ASSERT_TRUE(before);
  ASSERT_EQ(before->size(), 1u);
  EXPECT_FALSE((*before)[0].playSeconds);
  EXPECT_EQ(StoredVersion(db), 0) << "reading never migrates";
  {
    LocalAnalytics analytics(db);
    analytics.SetPlayClock([] { return 2.5; });
    analytics.ReportEvent("level_finish", {});
  }
  EXPECT_EQ(StoredVersion(db), 2);
  const auto events = *LocalAnalytics::ReadAll(db);
  ASSERT_EQ(events.size(), 2u) << "the old row is kept";
  EXPECT_EQ(events[0].name, "level_start");
  EXPECT_EQ(std::get<int>(events[0].params[0].second), 4);
  // Migration leaves the play time of old rows unset instead of inventing a value such as 0.
  EXPECT_FALSE(events[0].playSeconds);
  ASSERT_TRUE(events[1].playSeconds);
  EXPECT_DOUBLE_EQ(*events[1].playSeconds, 2.5);
}

TEST_F(LocalAnalyticsTest, AStoreOfANewerGameIsLeftAsItIs) {
  const fs::path db = dir / "analytics.db";
  WriteUnnumberedStore(db);
  sqlite3* newer = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &newer), SQLITE_OK);
  // The table keeps its old layout and only the number is raised, so the number alone must make
  // the service hold back.
  ASSERT_EQ(sqlite3_exec(newer, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(newer);
  {
    LocalAnalytics analytics(db);
    analytics.ReportEvent("level_start", {});
    analytics.SendNow();
    EXPECT_EQ(analytics.BufferedCount(), 1u) << "kept in memory, not written into another schema";
    EXPECT_TRUE(analytics.MovedAsidePath().empty()) << "a newer store is not damaged";
  }
  EXPECT_EQ(StoredVersion(db), 99);
  // The single row is the one inserted by WriteUnnumberedStore. Closing the service didn't write
  // the buffered event either, and ReadAll still reads a store with a higher number.
  EXPECT_EQ(LocalAnalytics::ReadAll(db)->size(), 1u);
}

}  // namespace
