#include "services/analytics/LocalAnalytics.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace services {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

std::string UtcNowIso8601() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

namespace {

ordered_json ParamsToJson(const AnalyticsParams& params) {
  ordered_json object = ordered_json::object();
  for (const auto& [key, value] : params) {
    std::visit([&](const auto& v) { object[key] = v; }, value);
  }
  return object;
}

AnalyticsParams ParamsFromJson(const std::string& text) {
  AnalyticsParams params;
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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";

}  // namespace

LocalAnalytics::LocalAnalytics(const fs::path& databasePath) : path(databasePath) {
  if (Open()) return;
  // Never lose the game over analytics: keep the unreadable file for inspection and start again.
  std::error_code ec;
  const fs::path aside = path.string() + ".bad";
  fs::rename(path, aside, ec);
  engine::Log::Warning("ANALYTICS", "[LocalAnalytics] " + path.string() + " could not be opened; moved to " +
                                        aside.string() + " and started a new one");
  if (!Open()) engine::Log::Warning("ANALYTICS", "[LocalAnalytics] events are kept in memory only");
}

LocalAnalytics::~LocalAnalytics() {
  SendNow();
  if (db) sqlite3_close(db);
}

bool LocalAnalytics::Open() {
  if (db) {
    sqlite3_close(db);
    db = nullptr;
  }
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (db) sqlite3_close(db);
    db = nullptr;
    return false;
  }
  return true;
}

void LocalAnalytics::Push(std::string kind, std::string name, const AnalyticsParams& params) {
  buffer.push_back(AnalyticsEvent{UtcNowIso8601(), std::move(kind), std::move(name), params});
}

void LocalAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) { Push("event", name, params); }
void LocalAnalytics::ReportPurchase(const AnalyticsParams& params) { Push("purchase", "purchase", params); }
void LocalAnalytics::DesignEvent(const std::string& name) { Push("design", name, {}); }

void LocalAnalytics::SendNow() {
  if (buffer.empty() || !db) return;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO events (time, kind, name, params) VALUES (?, ?, ?, ?)", -1, &insert,
                         nullptr) != SQLITE_OK) {
    engine::Log::Warning("ANALYTICS", "[LocalAnalytics] cannot write events; kept for the next send");
    return;
  }
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  bool ok = true;
  for (const AnalyticsEvent& event : buffer) {
    const std::string params = ParamsToJson(event.params).dump();
    sqlite3_bind_text(insert, 1, event.time.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, event.kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, event.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, params.c_str(), -1, SQLITE_TRANSIENT);
    ok &= sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    written += buffer.size();
    buffer.clear();
  } else {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    engine::Log::Warning("ANALYTICS", "[LocalAnalytics] writing events failed; kept for the next send");
  }
}

std::vector<AnalyticsEvent> LocalAnalytics::ReadAll(const fs::path& databasePath) {
  std::vector<AnalyticsEvent> events;
  sqlite3* reader = nullptr;
  if (sqlite3_open_v2(databasePath.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    if (reader) sqlite3_close(reader);
    return events;
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(reader, "SELECT time, kind, name, params FROM events ORDER BY id", -1, &select, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      auto column = [&](int i) {
        const unsigned char* text = sqlite3_column_text(select, i);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
      };
      events.push_back(AnalyticsEvent{column(0), column(1), column(2), ParamsFromJson(column(3))});
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(reader);
  return events;
}

}  // namespace services
