/*
 * Keeps analytics events in a SQLite file, with an in-memory buffer in front of it. The
 * constructor opens the file and brings its schema up to date; if that fails, db stays null and
 * events only collect in the buffer. Reports go through Push, which cleans the text and stamps the
 * times, and SendNow or the destructor then writes the whole buffer in one transaction, emptying
 * it only after the commit. ReadAll uses none of this state: it opens its own read-only connection
 * and turns rows back into events.
 */
#include "services/analytics/LocalAnalytics.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/FileAside.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"

namespace services {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

std::string UtcNowIso8601() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The result is 20 characters, so it fits with its terminator.
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

namespace {

constexpr const char* kLog = "ANALYTICS";
constexpr int kBusyTimeoutMs = 250;  // `critlets events` may be reading at the same moment
constexpr int kQuitAttempts = 3;     // the last send gets this many tries

// Keeps the order of the parameters. A repeated key keeps its first place but takes the last
// value, since object[key] finds the existing slot.
ordered_json ParamsToJson(const AnalyticsParams& params) {
  ordered_json object = ordered_json::object();
  for (const auto& [key, value] : params) {
    ordered_json& slot = object[key];
    // Assigning the held type itself keeps bool, int and double apart in the JSON, which
    // ParamsFromJson relies on to restore them.
    std::visit([&slot](const auto& v) { slot = v; }, value);
  }
  return object;
}

AnalyticsParams ParamsFromJson(const std::string& text) {
  AnalyticsParams params;
  // With exceptions off, unparsable text gives a discarded value, which is not an object, so the
  // event is read with no parameters.
  const ordered_json object = ordered_json::parse(text, nullptr, false);
  if (!object.is_object()) return params;
  for (const auto& [key, value] : object.items()) {
    if (value.is_boolean()) {
      params.emplace_back(key, value.get<bool>());
    } else if (value.is_number_integer()) {
      params.emplace_back(key, value.get<int>());
    } else if (value.is_number()) {
      params.emplace_back(key, value.get<double>());
    } else if (value.is_string()) {
      params.emplace_back(key, value.get<std::string>());
    }
  }
  return params;
}

// Schema steps, numbered from 1 by their place: step n takes user_version n - 1 to n. Append only: a
// step that shipped never changes. Stores from before the numbering hold step 1's table at version 0.
constexpr const char* kMigrations[] = {
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)",
    "ALTER TABLE events ADD COLUMN playSeconds REAL",
};
// Follows the length of the list, so appending a step raises it; with the two steps above it is 2.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

// Returns 0 on failure as well as for a new file, so the caller must look at `rc` before using the
// version.
int UserVersion(sqlite3* db, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
  int version = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    version = sqlite3_column_int(statement, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return version;
}

/// Brings the schema from `from` to the current version in one transaction.
int Migrate(sqlite3* db, int from) {
  std::string steps = "BEGIN IMMEDIATE;";
  // From version 1 only step 2 (index 1) runs; from 0, both do. The new version number is set
  // inside the same transaction, so it cannot disagree with the tables.
  for (int step = from; step < kSchemaVersion; ++step) steps += std::string(kMigrations[step]) + ";";
  steps += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
  const int rc = sqlite3_exec(db, steps.c_str(), nullptr, nullptr, nullptr);
  // sqlite3_exec stops at the first failing statement, which can leave the transaction open;
  // rolling back restores the old schema and version.
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// Also false when the query cannot be prepared; ReadAll then meets the error in its own query and
// reports it.
bool HasColumn(sqlite3* db, const char* column) {
  sqlite3_stmt* statement = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('events') WHERE name = ?", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, column, -1, SQLITE_STATIC);
    found = sqlite3_step(statement) == SQLITE_ROW;
  }
  sqlite3_finalize(statement);
  return found;
}

bool IsDamage(int rc) {
  // Open turns extended codes on, and those carry the primary code in their low byte:
  // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Length of the valid UTF-8 sequence at `at`, or 0.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are not text.
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length: C0 AF decodes to 0x2F, below the 0x80 that two bytes must
  // reach, so it is refused.
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string LocalAnalytics::ValidUtf8(std::string text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = SequenceLength(text, at);
    if (length > 0) {
      at += length;
      continue;
    }
    // Replaces one byte and looks at the next afresh, so a sequence cut short gives one U+FFFD per
    // byte: "a" E2 82 becomes "a" and two of them. The replacement is three bytes long, hence the
    // step of 3.
    text.replace(at, 1, "\xEF\xBF\xBD");
    at += 3;
  }
  return text;
}

LocalAnalytics::LocalAnalytics(const fs::path& databasePath) : path(databasePath) {
  bool damaged = false;
  if (Open(damaged)) return;
  // Only damage moves the file; one that is locked, read-only or from a newer schema stays in
  // place.
  if (damaged) {
    // Never lose the game over analytics: keep the unreadable file for inspection and start again.
    std::string error;
    movedAsidePath = engine::FileAside::Move(path.string(), "bad", error, true);
    if (!movedAsidePath.empty()) {
      engine::Log::Warning(kLog, "[LocalAnalytics] " + path.string() + " could not be read; moved to " + movedAsidePath +
                                     " and started a new one");
      if (Open(damaged)) return;
    }
  }
  engine::Log::Warning(kLog, "[LocalAnalytics] " + path.string() + " cannot be written; this run's events are kept in memory only");
}

LocalAnalytics::~LocalAnalytics() {
  // A successful send empties the buffer and ends the loop. Without a database there is nothing to
  // try, and the events are only counted in the warning.
  for (int attempt = 0; attempt < kQuitAttempts && !buffer.empty() && db; ++attempt) SendNow();
  if (!buffer.empty()) {
    engine::Log::Warning(kLog, "[LocalAnalytics] " + std::to_string(buffer.size()) + " event(s) could not be stored in " +
                                   path.string());
  }
  if (db) sqlite3_close(db);
}

bool LocalAnalytics::Open(bool& damaged) {
  damaged = false;
  if (db) {
    sqlite3_close(db);
    db = nullptr;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite may fall back to a read-only connection and still report success, so this is asked
    // separately.
    if (sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
  }
  // WAL lets a reader work while events are written. Opening does not read the file's contents, so
  // a file that is no database shows up here at the earliest.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  const int version = rc == SQLITE_OK ? UserVersion(db, rc) : 0;
  if (rc == SQLITE_OK && version > kSchemaVersion) {
    // A newer game's store: its rows are not ours to shape, so this run keeps its events in memory.
    engine::Log::Warning(kLog, "[LocalAnalytics] " + path.string() + " has schema version " + std::to_string(version) +
                                   ", newer than this game's " + std::to_string(kSchemaVersion) + "; it is left as it is");
    sqlite3_close(db);
    db = nullptr;
    // `damaged` is still false here, which keeps the constructor from moving the newer store
    // aside.
    return false;
  }
  if (rc == SQLITE_OK && version < kSchemaVersion) rc = Migrate(db, version);
  if (rc == SQLITE_OK) return true;
  damaged = IsDamage(rc);
  // A failed open can still hand back a connection that has to be closed. The null db afterwards
  // is what SendNow and the destructor test.
  if (db) sqlite3_close(db);
  db = nullptr;
  return false;
}

void LocalAnalytics::Push(std::string kind, std::string name, const AnalyticsParams& params) {
  AnalyticsParams valid = params;
  for (auto& [key, value] : valid) {
    key = ValidUtf8(std::move(key));
    if (auto* text = std::get_if<std::string>(&value)) *text = ValidUtf8(std::move(*text));
  }
  std::optional<double> play;
  // For example 12.34567 s becomes 12345.67, rounds to 12346 and is stored as 12.346.
  if (playClock) play = std::round(playClock() * 1000) / 1000;  // milliseconds are plenty for cadence
  buffer.push_back(
      AnalyticsEvent{UtcNowIso8601(), play, ValidUtf8(std::move(kind)), ValidUtf8(std::move(name)), std::move(valid)});
}

void LocalAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) { Push("event", name, params); }
void LocalAnalytics::ReportPurchase(const AnalyticsParams& params) { Push("purchase", "purchase", params); }
void LocalAnalytics::DesignEvent(const std::string& name) { Push("design", name, {}); }

void LocalAnalytics::SendNow() {
  if (buffer.empty() || !db) return;
  std::string error;
  bool ok = false;
  // Catching here keeps the class's promise never to throw; the buffer is still whole, as TryWrite
  // clears it only after a commit.
  try {
    ok = TryWrite(error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (ok) return;
  engine::Log::Warning(kLog, "[LocalAnalytics] writing " + std::to_string(buffer.size()) + " event(s) to " + path.string() +
                                 " failed (" + error + "); they are kept for the next send");
}

bool LocalAnalytics::TryWrite(std::string& error) {
  // Everything that can fail outside SQLite happens before the transaction opens.
  std::vector<std::string> params;
  params.reserve(buffer.size());
  for (const AnalyticsEvent& event : buffer) {
    params.push_back(ParamsToJson(event.params).dump(-1, ' ', false, ordered_json::error_handler_t::replace));
  }
  sqlite3_stmt* insert = nullptr;
  // Preparing first means a failure there leaves no transaction open. BEGIN IMMEDIATE takes the
  // write lock at once, so a busy database fails here and not halfway through the rows.
  if (sqlite3_prepare_v2(db, "INSERT INTO events (time, playSeconds, kind, name, params) VALUES (?, ?, ?, ?, ?)", -1,
                         &insert, nullptr) !=
          SQLITE_OK ||
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < buffer.size() && ok; ++i) {
    const AnalyticsEvent& event = buffer[i];
    sqlite3_bind_text(insert, 1, event.time.c_str(), -1, SQLITE_TRANSIENT);
    if (event.playSeconds) {
      sqlite3_bind_double(insert, 2, *event.playSeconds);
    } else {
      // Bindings survive sqlite3_reset, so without this the row would repeat the previous event's
      // play time.
      sqlite3_bind_null(insert, 2);
    }
    sqlite3_bind_text(insert, 3, event.kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, event.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, params[i].c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    // Must precede the clear, which sets the size to 0.
    written += buffer.size();
    buffer.clear();
    return true;
  }
  // Read before the rollback, which would replace the message. Rolling back the whole batch lets
  // the next send repeat it without duplicate rows.
  error = sqlite3_errmsg(db);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::optional<std::vector<AnalyticsEvent>> LocalAnalytics::ReadAll(const fs::path& databasePath, std::string* error) {
  // Takes `why` as a string, so SQLite's message is copied before closing the connection frees it.
  auto fail = [&](sqlite3* reader, const std::string& why) -> std::optional<std::vector<AnalyticsEvent>> {
    if (error) *error = why;
    if (reader) sqlite3_close(reader);
    return std::nullopt;
  };
  std::error_code ec;
  if (!fs::exists(databasePath, ec)) return fail(nullptr, ec ? ec.message() : "there is no analytics store");
  const std::string uri = engine::SettingsStore::ReadingUri(databasePath.string());
  sqlite3* reader = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    return fail(reader, reader ? sqlite3_errmsg(reader) : "out of memory");
  }
  sqlite3_busy_timeout(reader, kBusyTimeoutMs);
  sqlite3_stmt* select = nullptr;
  // A store not yet migrated has no play times: it is read as it is, never changed.
  const char* query = HasColumn(reader, "playSeconds")
                          ? "SELECT time, kind, name, params, playSeconds FROM events ORDER BY id"
                          : "SELECT time, kind, name, params, NULL FROM events ORDER BY id";
  if (sqlite3_prepare_v2(reader, query, -1, &select, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(reader);
    return fail(reader, why);
  }
  std::vector<AnalyticsEvent> events;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto column = [&](int i) {
      const unsigned char* text = sqlite3_column_text(select, i);
      // The byte count is asked after the text, so it measures the UTF-8 form just fetched.
      return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(select, i)))
                  : std::string();
    };
    std::optional<double> play;
    // sqlite3_column_double turns NULL into 0.0, which would look like an event at the very start
    // of play.
    if (sqlite3_column_type(select, 4) != SQLITE_NULL) play = sqlite3_column_double(select, 4);
    events.push_back(AnalyticsEvent{column(0), play, column(1), column(2), ParamsFromJson(column(3))});
  }
  sqlite3_finalize(select);
  // Anything but SQLITE_DONE means the reading broke off, so the rows gathered so far are dropped
  // and not passed off as the full list.
  if (rc != SQLITE_DONE) {
    const std::string why = sqlite3_errmsg(reader);
    return fail(reader, why);
  }
  sqlite3_close(reader);
  return events;
}

}  // namespace services
