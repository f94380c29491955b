#include "services/analytics/LocalAnalytics.h"

#include <sqlite3.h>

#include <chrono>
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
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

namespace {

constexpr const char* kLog = "ANALYTICS";
constexpr int kBusyTimeoutMs = 250;  // `critlets events` may be reading at the same moment
constexpr int kQuitAttempts = 3;     // the last send gets this many tries

ordered_json ParamsToJson(const AnalyticsParams& params) {
  ordered_json object = ordered_json::object();
  for (const auto& [key, value] : params) {
    ordered_json& slot = object[key];
    std::visit([&slot](const auto& v) { slot = v; }, value);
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

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Length of the valid UTF-8 sequence at `at`, or 0.
std::size_t SequenceLength(const std::string& text, std::size_t at) {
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
    text.replace(at, 1, "\xEF\xBF\xBD");
    at += 3;
  }
  return text;
}

LocalAnalytics::LocalAnalytics(const fs::path& databasePath) : path(databasePath) {
  bool damaged = false;
  if (Open(damaged)) return;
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
    if (sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  damaged = IsDamage(rc);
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
  buffer.push_back(AnalyticsEvent{UtcNowIso8601(), ValidUtf8(std::move(kind)), ValidUtf8(std::move(name)), std::move(valid)});
}

void LocalAnalytics::ReportEvent(const std::string& name, const AnalyticsParams& params) { Push("event", name, params); }
void LocalAnalytics::ReportPurchase(const AnalyticsParams& params) { Push("purchase", "purchase", params); }
void LocalAnalytics::DesignEvent(const std::string& name) { Push("design", name, {}); }

void LocalAnalytics::SendNow() {
  if (buffer.empty() || !db) return;
  std::string error;
  bool ok = false;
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
  if (sqlite3_prepare_v2(db, "INSERT INTO events (time, kind, name, params) VALUES (?, ?, ?, ?)", -1, &insert, nullptr) !=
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
    sqlite3_bind_text(insert, 2, event.kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, event.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, params[i].c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    written += buffer.size();
    buffer.clear();
    return true;
  }
  error = sqlite3_errmsg(db);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::optional<std::vector<AnalyticsEvent>> LocalAnalytics::ReadAll(const fs::path& databasePath, std::string* error) {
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
  if (sqlite3_prepare_v2(reader, "SELECT time, kind, name, params FROM events ORDER BY id", -1, &select, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(reader);
    return fail(reader, why);
  }
  std::vector<AnalyticsEvent> events;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto column = [&](int i) {
      const unsigned char* text = sqlite3_column_text(select, i);
      return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(select, i)))
                  : std::string();
    };
    events.push_back(AnalyticsEvent{column(0), column(1), column(2), ParamsFromJson(column(3))});
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    const std::string why = sqlite3_errmsg(reader);
    return fail(reader, why);
  }
  sqlite3_close(reader);
  return events;
}

}  // namespace services
