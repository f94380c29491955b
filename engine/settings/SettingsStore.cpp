#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/settings/SettingsCheckpointer.h"

namespace engine {

namespace {

constexpr const char* kLog = "SETTINGS";
constexpr int kSchemaVersion = 1;
// Another process (the prefs tool) may hold the write lock for a moment; the game waits that long at most.
constexpr int kBusyTimeoutMs = 250;
constexpr const char* kCreateSchema =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version=1;";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key=?1";

SettingsStore* current = nullptr;

enum class Schema { Ours, Empty, Foreign };

// Someone else is using a database we have no reason to distrust: never move it aside for that.
bool IsTransient(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Exists(const std::string& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

/// Renames the database and its -wal and -shm to "<path>.corrupt-<UTC date>-<time>", keeping the
/// set openable together. Returns the new name, or empty (with `error`) when the database stayed put.
std::string MoveAside(const std::string& file, std::string& error) {
  std::string target = file + ".corrupt-" + TimeStamp();
  for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
    target = file + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    if (Exists(file + suffix)) std::filesystem::rename(file + suffix, target + suffix, ec);
  }
  return target;
}

/// Runs a one-row statement; the first column as text, or empty with `rc` set on failure.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  std::string text;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      if (const unsigned char* value = sqlite3_column_text(statement, 0)) text = reinterpret_cast<const char*>(value);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return text;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::string databasePath, SettingsOptions options) : path(std::move(databasePath)) {
  Open(options);
}

SettingsStore::~SettingsStore() {
  if (current == this) current = nullptr;
  checkpointer.reset();
  Close();
}

SettingsStore& SettingsStore::Current() {
  static SettingsStore inMemory;
  return current ? *current : inMemory;
}

void SettingsStore::SetCurrent(SettingsStore* store) { current = store; }

int32_t SettingsStore::GetInt(std::string_view key) const {
  auto it = cache.find(key);
  if (it == cache.end()) return 0;
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : 0;
}

std::string SettingsStore::GetString(std::string_view key) const {
  auto it = cache.find(key);
  if (it == cache.end()) return {};
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string();
}

bool SettingsStore::HasKey(std::string_view key) const { return cache.find(key) != cache.end(); }

SettingKind SettingsStore::KindOf(std::string_view key) const {
  auto it = cache.find(key);
  if (it == cache.end()) return SettingKind::Missing;
  return std::holds_alternative<int32_t>(it->second) ? SettingKind::Int : SettingKind::String;
}

std::vector<std::string> SettingsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(cache.size());
  for (const auto& entry : cache) keys.push_back(entry.first);
  return keys;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
  if (auto it = cache.find(key); it != cache.end()) {
    it->second = value;
  } else {
    cache.emplace(std::string(key), value);
  }
  if (!upsertStatement) return;
  sqlite3_bind_text(upsertStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsertStatement, 2, value);
  Commit(upsertStatement, key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (auto it = cache.find(key); it != cache.end()) {
    it->second = std::string(value);
  } else {
    cache.emplace(std::string(key), std::string(value));
  }
  if (!upsertStatement) return;
  sqlite3_bind_text(upsertStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsertStatement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  Commit(upsertStatement, key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = cache.find(key);
  if (it == cache.end()) return;
  cache.erase(it);
  if (!deleteStatement) return;
  sqlite3_bind_text(deleteStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  Commit(deleteStatement, key);
}

bool SettingsStore::Checkpoint() {
  if (!checkpointer) return false;
  const bool complete = checkpointer->CheckpointNow();
  if (checkpointer->HasProblem()) Log::Warning(kLog, "[SettingsStore] " + path + ": " + checkpointer->TakeProblem());
  return complete;
}

void SettingsStore::Open(SettingsOptions options) {
  std::string reason;
  bool moveAside = false;
  bool opened = TryOpen(reason, moveAside);
  if (!opened && moveAside) {
    std::string error;
    movedAsidePath = MoveAside(path, error);
    if (movedAsidePath.empty()) {
      reason += "; it could not be moved aside either (" + error + ")";
    } else {
      Log::Warning(kLog, "[SettingsStore] " + path + " could not be used (" + reason + "); moved it to " +
                             movedAsidePath + " and started a fresh store");
      opened = TryOpen(reason, moveAside);
    }
  }
  if (!opened) {
    Log::Warning(kLog, "[SettingsStore] cannot open " + path + " (" + reason +
                           "); settings are kept in memory until the game quits");
    cache.clear();
    return;
  }
  int rc = SQLITE_OK;
  // Without WAL every commit is already in the database file: there is no log to fold.
  if (QueryText(db, "PRAGMA journal_mode", rc) == "wal") {
    checkpointer = std::make_unique<SettingsCheckpointer>(path, options);
  }
}

bool SettingsStore::TryOpen(std::string& reason, bool& moveAside) {
  const bool existed = Exists(path);
  moveAside = false;
  reason.clear();
  cache.clear();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](const std::string& what, int code) {
    reason = what + ": " + (db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code)));
    moveAside = existed && !IsTransient(code);
    Close();
    return false;
  };
  if (rc != SQLITE_OK) return fail("cannot open", rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known to be ours, closing must not fold its log into it: it is kept as found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    reason = "the file is read-only";
    moveAside = existed;
    Close();
    return false;
  }

  // Checked before anything is written, so a foreign file is moved aside as it was found.
  const std::string check = QueryText(db, "PRAGMA quick_check(1)", rc);
  if (rc != SQLITE_OK) return fail("cannot be read", rc);
  if (check != "ok") {
    reason = "its check failed: " + check;
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    moveAside = existed;
    Close();
    return false;
  }
  const std::string version = QueryText(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return fail("cannot be read", rc);
  const std::string objects = QueryText(db, "SELECT count(*) FROM sqlite_schema", rc);
  if (rc != SQLITE_OK) return fail("cannot be read", rc);
  Schema schema = Schema::Foreign;
  if (version == "0" && objects == "0") {
    schema = Schema::Empty;
  } else if (version == std::to_string(kSchemaVersion) && CheckSchema(reason)) {
    schema = Schema::Ours;
  } else if (reason.empty()) {
    reason = "schema version " + version + ", expected " + std::to_string(kSchemaVersion);
  }
  if (schema == Schema::Foreign) {
    moveAside = existed;
    Close();
    return false;
  }

  const std::string mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail("cannot switch to WAL mode", rc);
  if (mode != "wal") {
    // Commits stay durable in a rollback journal, only slower; not a reason to give the file up.
    Log::Warning(kLog, "[SettingsStore] " + path + " stays in " + mode + " mode: this file system does not support WAL");
  }
  // NORMAL: a commit lands in the log before it returns, which survives a killed process; the fsync
  // that also covers a power cut happens at checkpoints, off the game thread. FULL would fsync every
  // write on the game thread. Checkpoints are ours to schedule, never a writer's.
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail("cannot be configured", rc);
  if (schema == Schema::Empty) {
    rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("cannot create the settings table", rc);
  }
  rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStatement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &deleteStatement, nullptr);
  if (rc != SQLITE_OK) return fail("cannot prepare its statements", rc);
  if (!LoadCache(reason)) {
    moveAside = existed;
    Close();
    return false;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

bool SettingsStore::CheckSchema(std::string& reason) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1, &statement,
                         nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(db);
    return false;
  }
  std::string shape;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(statement, 0);
    shape += (name ? reinterpret_cast<const char*>(name) : "?");
    shape += sqlite3_column_int(statement, 1) ? "*," : ",";
  }
  sqlite3_finalize(statement);
  if (shape == "key*,value,") return true;
  reason = shape.empty() ? "no settings table" : "a settings table of another shape (" + shape + ")";
  return false;
}

bool SettingsStore::LoadCache(std::string& reason) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    const int type = sqlite3_column_type(statement, 1);
    if (type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      cache.emplace(std::move(key), std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1))));
      rc = SQLITE_OK;
      continue;
    }
    const sqlite3_int64 number = sqlite3_column_int64(statement, 1);
    if (type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max()) {
      cache.emplace(std::move(key), static_cast<int32_t>(number));
    } else {
      // A value the game never writes: reading it as missing beats guessing what a clamp would mean.
      Log::Warning(kLog, "[SettingsStore] " + path + ": \"" + key + "\" holds " +
                             (type == SQLITE_INTEGER ? std::to_string(number) + ", outside 32 bits"
                                                     : std::string("no integer or string")) +
                             "; it reads as missing until it is set again");
    }
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) reason = "its settings cannot be read: " + std::string(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

void SettingsStore::Close() {
  sqlite3_finalize(upsertStatement);
  sqlite3_finalize(deleteStatement);
  upsertStatement = nullptr;
  deleteStatement = nullptr;
  sqlite3_close(db);
  db = nullptr;
}

void SettingsStore::Commit(sqlite3_stmt* statement, std::string_view key) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc == SQLITE_DONE) {
    if (checkpointer) {
      checkpointer->NoteWrite();
      if (checkpointer->HasProblem()) {
        Log::WarningOnce("settings-checkpoint:" + path, kLog, "[SettingsStore] " + path + ": " + checkpointer->TakeProblem());
      }
    }
    return;
  }
  failedWrites = true;
  Log::WarningOnce("settings-write:" + path, kLog,
                   "[SettingsStore] could not store \"" + std::string(key) + "\" in " + path + ": " +
                       sqlite3_errmsg(db) + "; values still read back until the game quits");
}

}  // namespace engine
