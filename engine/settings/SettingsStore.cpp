#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "engine/core/FileAside.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsCheckpointer.h"
#include "engine/settings/SqliteMutexes.h"

namespace engine {

namespace {

constexpr const char* kLog = "SETTINGS";
// Another process (the prefs tool) may hold the write lock for a moment; the game waits that long at most.
constexpr int kBusyTimeoutMs = 250;
// The checkpoint thread holds it for one short commit (see SettingsCheckpointer::StartLog): a write
// that meets it polls often at first, where SQLite's own busy timeout would sleep a millisecond.
constexpr int kShortWaits = 50;                             // polls of kShortWait before the 1 ms ones
constexpr auto kShortWait = std::chrono::microseconds(20);
// Schema steps, numbered from 1 by their place: step n takes user_version n - 1 to n. Append only:
// a step that shipped never changes, since players' files went through it.
constexpr const char* kMigrations[] = {
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key=?1";

SettingsStore* current = nullptr;

// Someone else is using the database, or we may not: no reason to distrust the file, never move it for that.
bool IsNotDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

std::string FolderOf(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

/// Why the database at `file` (with its -wal and -shm) cannot be written here; empty when it can.
std::string WhyNotWritable(const std::string& file) {
  for (const std::string& part : {file, file + "-wal", file + "-shm"}) {
    if (::access(part.c_str(), F_OK) == 0 && ::access(part.c_str(), W_OK) != 0) {
      return (part == file ? std::string("the file is read-only") : part + " is read-only") + " (" +
             std::strerror(errno) + ")";
    }
  }
  const std::string folder = FolderOf(file);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
  }
  return {};
}

/// The schema version in the file's header, or -1 when it has no database header. A version that a
/// killed writer left in its log only is found once the file is open.
int HeaderVersion(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[100] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return -1;
  return static_cast<int>((static_cast<uint32_t>(header[60]) << 24) | (static_cast<uint32_t>(header[61]) << 16) |
                          (static_cast<uint32_t>(header[62]) << 8) | static_cast<uint32_t>(header[63]));
}

/// A file: URI for `file`, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& file, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : file) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      constexpr const char* kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

int WaitForLock(void*, int attempt) {
  if (attempt < kShortWaits) {
    std::this_thread::sleep_for(kShortWait);
    return 1;
  }
  if (attempt >= kShortWaits + kBusyTimeoutMs) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

bool Exists(const std::string& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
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
  // The game opens its store before anything else opens SQLite, so the wait is in place for all.
  SqliteMutexes::SpinBeforeSleeping();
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

std::string SettingsStore::ReadingUri(const std::string& file) {
  // Without a -wal no writer is connected and every commit is in the file itself: it is read as an
  // unchanging file, which makes no -wal or -shm beside it (a read-only folder could not hold them).
  // With one, the log is read through it as a writer left it.
  return FileUri(file, Exists(file + "-wal") ? "mode=ro" : "immutable=1");
}

std::size_t SettingsStore::KeyHash::operator()(std::string_view key) const {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  auto load8 = [](const char* at) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  auto load4 = [](const char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return static_cast<uint64_t>(word);
  };
  auto mix = [](uint64_t h, uint64_t word) {
    h = (h ^ word) * kMultiplier;
    return h ^ (h >> 29);
  };
  const char* at = key.data();
  const std::size_t size = key.size();
  uint64_t h = mix(size, 0);
  if (size >= 8) {
    std::size_t done = 0;
    for (; done + 8 < size; done += 8) h = mix(h, load8(at + done));
    h = mix(h, load8(at + size - 8));  // the last word, overlapping the one before when the size is not a multiple of 8
  } else if (size >= 4) {
    h = mix(h, load4(at) | load4(at + size - 4) << 32);
  } else if (size > 0) {
    const auto byte = [&](std::size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(at[i])); };
    h = mix(h, byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16);
  }
  return static_cast<std::size_t>(mix(h, h >> 32));
}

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
  std::sort(keys.begin(), keys.end());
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

void SettingsStore::Transaction(const std::function<void()>& writes) {
  if (!db || transactionDepth > 0) {
    ++transactionDepth;
    writes();
    --transactionDepth;
    return;
  }
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Still written, each write on its own: better than not at all.
    Log::WarningOnce("settings-transaction:" + path, kLog,
                     "[SettingsStore] " + path + ": cannot begin a transaction (" + sqlite3_errmsg(db) +
                         "); its writes are committed one by one");
    writes();
    return;
  }
  transactionDepth = 1;
  transactionFailed = false;
  writes();
  transactionDepth = 0;
  if (!transactionFailed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    if (checkpointer) checkpointer->NoteWrite();
    return;
  }
  const std::string error = sqlite3_errmsg(db);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  failedWrites = true;
  Log::WarningOnce("settings-write:" + path, kLog,
                   "[SettingsStore] could not store a set of changes in " + path + ": " + error +
                       "; values still read back until the game quits");
}

bool SettingsStore::Checkpoint() {
  if (!checkpointer) return false;
  const bool complete = checkpointer->CheckpointNow();
  if (checkpointer->HasProblem()) Log::Warning(kLog, "[SettingsStore] " + path + ": " + checkpointer->TakeProblem());
  return complete;
}

void SettingsStore::Open(SettingsOptions options) {
  std::string reason;
  if (options.readOnly) {
    // Inspection: the file is read as it stands or reported, never created, moved or changed. Only
    // a file that is surely not there reads as an empty store; one we may not even look for is an error.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return;
      access = SettingsAccess::Unreadable;
      problem = std::string("cannot be looked at: ") + std::strerror(errno);
      return;
    }
    if (TryOpenReadOnly(reason)) return;
    if (access != SettingsAccess::Newer) access = SettingsAccess::Unreadable;
    problem = reason;
    return;
  }
  if (const std::string why = WhyNotWritable(path); !why.empty()) {
    if (!Exists(path)) {
      problem = why;
      Log::Warning(kLog, "[SettingsStore] cannot create " + path + " (" + why +
                             "); settings are kept in memory until the game quits");
      return;
    }
    // Someone ran the game with other rights once, or the folder is read-only: the progress in the
    // file is healthy and stays exactly where it is.
    problem = why;
    if (!TryOpenReadOnly(reason)) {
      if (access != SettingsAccess::Newer) access = SettingsAccess::Unreadable;
      problem = why + "; " + reason;
    }
    Log::Warning(kLog, "[SettingsStore] " + path + " cannot be written: " + problem +
                           "; it is left as it is and this run's changes are kept in memory only");
    return;
  }
  bool moveAside = false;
  bool opened = false;
  // A newer build's file is not even opened for writing: that would add a log beside it.
  if (const int version = HeaderVersion(path); version > kSchemaVersion) {
    NoteNewer(version);
  } else {
    opened = TryOpen(reason, moveAside);
  }
  if (!opened && moveAside) {
    std::string error;
    movedAsidePath = FileAside::Move(path, "corrupt", error, true);
    if (movedAsidePath.empty()) {
      reason += "; it could not be moved aside either (" + error + ")";
    } else {
      Log::Warning(kLog, "[SettingsStore] " + path + " could not be used (" + reason + "); moved it to " +
                             movedAsidePath + " and started a fresh store");
      opened = TryOpen(reason, moveAside);
    }
  }
  if (!opened) {
    if (access == SettingsAccess::Newer) {
      Log::Warning(kLog, "[SettingsStore] " + path + " " + problem + "; it is left untouched and this run's settings "
                             "are kept in memory only");
      return;
    }
    if (access == SettingsAccess::ReadOnly || access == SettingsAccess::Unreadable) {
      Log::Warning(kLog, "[SettingsStore] " + path + " cannot be written: " + problem +
                             "; it is left as it is and this run's changes are kept in memory only");
      return;
    }
    problem = reason;
    Log::Warning(kLog, "[SettingsStore] cannot open " + path + " (" + reason +
                           "); settings are kept in memory until the game quits");
    cache.clear();
    return;
  }
  access = SettingsAccess::Writable;
  int rc = SQLITE_OK;
  // Without WAL every commit is already in the database file: there is no log to fold.
  if (QueryText(db, "PRAGMA journal_mode", rc) == "wal") {
    // The first commit to a fresh log syncs its header: it is made here rather than by a write in play.
    SettingsCheckpointer::StartLog(db);
    const int pageBytes = std::atoi(QueryText(db, "PRAGMA page_size", rc).c_str());
    checkpointer = std::make_unique<SettingsCheckpointer>(path, options, rc == SQLITE_OK ? pageBytes : 0);
  }
}

bool SettingsStore::ReadVersion(int& version, bool& empty, std::string& reason, int& rc) {
  const std::string check = QueryText(db, "PRAGMA quick_check(1)", rc);
  if (rc != SQLITE_OK) {
    reason = "cannot be read: " + std::string(sqlite3_errmsg(db));
    return false;
  }
  if (check != "ok") {
    reason = "its check failed: " + check;
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    return false;
  }
  const std::string text = QueryText(db, "PRAGMA user_version", rc);
  const std::string objects = rc == SQLITE_OK ? QueryText(db, "SELECT count(*) FROM sqlite_schema", rc) : "";
  if (rc != SQLITE_OK) {
    reason = "cannot be read: " + std::string(sqlite3_errmsg(db));
    return false;
  }
  version = std::atoi(text.c_str());
  empty = objects == "0";
  if (version > kSchemaVersion) {
    NoteNewer(version);
    reason = problem;
    return false;
  }
  if (version == 0 && !empty) {
    reason = "it holds someone else's tables";
    return false;
  }
  return true;
}

void SettingsStore::NoteNewer(int version) {
  access = SettingsAccess::Newer;
  problem = "was written by a newer version of the game (settings schema " + std::to_string(version) +
            "; this build knows up to " + std::to_string(kSchemaVersion) + ")";
}

bool SettingsStore::TryOpenReadOnly(std::string& reason) {
  cache.clear();
  int rc = sqlite3_open_v2(ReadingUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    reason = "cannot be opened: " + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  int version = 0;
  bool empty = false;
  const bool read = ReadVersion(version, empty, reason, rc) && (empty || (CheckSchema(reason) && LoadCache(reason)));
  Close();  // everything is in the cache; nothing is ever written back
  if (!read) {
    cache.clear();
    return false;
  }
  access = SettingsAccess::ReadOnly;
  return true;
}

bool SettingsStore::Migrate(int from, std::string& reason) {
  std::string steps = "BEGIN IMMEDIATE;";
  for (int step = from; step < kSchemaVersion; ++step) steps += std::string(kMigrations[step]) + ";";
  steps += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
  char* error = nullptr;
  if (sqlite3_exec(db, steps.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return true;
  reason = "cannot bring its schema from " + std::to_string(from) + " to " + std::to_string(kSchemaVersion) + ": " +
           (error ? error : "unknown error");
  sqlite3_free(error);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool SettingsStore::TryOpen(std::string& reason, bool& moveAside) {
  const bool existed = Exists(path);
  moveAside = false;
  reason.clear();
  cache.clear();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](const std::string& what, int code) {
    reason = what + ": " + (db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code)));
    moveAside = existed && !IsNotDamage(code);
    Close();
    return false;
  };
  if (rc != SQLITE_OK) return fail("cannot open", rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_handler(db, WaitForLock, nullptr);
  // Until the file is known to be ours, closing must not fold its log into it: it is kept as found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    // Writable by the checks above, read-only to SQLite (a read-only mount): a healthy file all the same.
    Close();
    problem = "the file system opened it read-only";
    if (TryOpenReadOnly(reason)) return false;
    if (access != SettingsAccess::Newer) access = SettingsAccess::Unreadable;
    problem += "; " + reason;
    return false;
  }

  // Checked before anything is written, so a foreign file is moved aside as it was found.
  int version = 0;
  bool empty = false;
  if (!ReadVersion(version, empty, reason, rc)) {
    moveAside = existed && access != SettingsAccess::Newer && !IsNotDamage(rc);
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
  if (version < kSchemaVersion && !Migrate(version, reason)) {
    moveAside = false;  // it was ours and healthy a moment ago; the rollback left it so
    Close();
    return false;
  }
  if (!CheckSchema(reason)) {
    moveAside = existed;
    Close();
    return false;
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
  if (transactionDepth > 0) {
    // Committed, or rolled back, with the rest of the transaction.
    transactionFailed |= rc != SQLITE_DONE;
    return;
  }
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
