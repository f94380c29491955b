// The game's stored settings: 32-bit integers and strings under case-sensitive keys, kept in SQLite.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsCheckpointer;

/// What a key holds: a key has one type at a time, and setting the other type replaces it.
enum class SettingKind { Missing, Int, String };

/// When the background thread folds the log. Its fsyncs can hold up a commit that runs at the same
/// moment in the file system, longer the more log they flush: so checkpoints come in small steps, and
/// one due by the clock waits for a pause in writing.
struct SettingsOptions {
  int checkpointEveryWrites = 100;         // writes that start a checkpoint at once (about 400 KB of log)
  double checkpointIntervalSeconds = 2.0;  // a log holding fewer writes is folded this often...
  double checkpointQuietSeconds = 0.005;   // ...once no write came for this long
};

/// Settings cached in memory and backed by `settings.db`, SQLite in WAL mode.
///
/// Reads come from the cache loaded at open. Every write is committed to the log before it returns
/// (synchronous=NORMAL): killing the process loses no acknowledged write, while a power cut may lose
/// the writes since the last checkpoint but never damages the file. The log is folded into the
/// database on a background thread, so a write never waits for a checkpoint; the one sync left on a
/// write is SQLite's own, once per checkpoint, when the first commit after it starts the log afresh.
/// A missing key reads 0 or the empty string; `HasKey` tells the difference. A tampered file's
/// integers outside 32 bits, and values of other types, read as missing (with a warning).
/// Use from the game thread only, and open one store per file.
class SettingsStore {
 public:
  static constexpr const char* FileName = "settings.db";  // in the application's data folder

  /// A store in memory only: nothing is persisted.
  SettingsStore();
  /// Opens or creates the database at `path`. A file that cannot be opened or is damaged (not a
  /// database, failing its check, a foreign schema) is moved aside with the UTC date and time in its
  /// name ("settings.db.corrupt-20261223-101500", with its -wal and -shm), a warning is logged and the
  /// store starts empty. When not even a fresh file can be made, the store runs in memory.
  explicit SettingsStore(std::string path, SettingsOptions options = {});
  /// Stops the background thread, then closes the database, which folds and removes the log.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The store game code uses: the one given to SetCurrent, else a process-wide in-memory store.
  [[nodiscard]] static SettingsStore& Current();
  /// Makes `store` current; null returns to the in-memory store. A current store that is destroyed
  /// stops being current.
  static void SetCurrent(SettingsStore* store);

  /// 0 when the key is missing or holds a string.
  [[nodiscard]] int32_t GetInt(std::string_view key) const;
  /// Empty when the key is missing or holds an integer.
  [[nodiscard]] std::string GetString(std::string_view key) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  [[nodiscard]] SettingKind KindOf(std::string_view key) const;
  /// Every key, sorted by byte value.
  [[nodiscard]] std::vector<std::string> Keys() const;
  [[nodiscard]] bool IsPersistent() const { return db != nullptr; }
  /// The database file asked for; empty for an in-memory store.
  [[nodiscard]] const std::string& GetPath() const { return path; }
  /// Where an unusable database was moved at open; empty when none was.
  [[nodiscard]] const std::string& MovedAsidePath() const { return movedAsidePath; }
  /// A commit failed since the store opened (tools check it; the game plays on).
  [[nodiscard]] bool HasFailedWrites() const { return failedWrites; }

  /// Stores the value and commits it before returning. A failed commit is logged once and the value
  /// still reads back for the rest of the run.
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  /// Folds the log into the database and waits for it: call it at pause and quit, never in a frame.
  /// Returns false for an in-memory store or when the log could not be folded completely.
  bool Checkpoint();

 private:
  using Value = std::variant<int32_t, std::string>;

  void Open(SettingsOptions options);
  [[nodiscard]] bool TryOpen(std::string& reason, bool& moveAside);
  [[nodiscard]] bool CheckSchema(std::string& reason);
  [[nodiscard]] bool LoadCache(std::string& reason);
  void Close();
  void Commit(sqlite3_stmt* statement, std::string_view key);

  std::string path;                                    // database file; empty in memory
  std::string movedAsidePath;                          // where a bad database went at open
  std::map<std::string, Value, std::less<>> cache;     // every key, as committed
  sqlite3* db = nullptr;                               // the writing connection, game thread only
  sqlite3_stmt* upsertStatement = nullptr;             // INSERT ... ON CONFLICT DO UPDATE
  sqlite3_stmt* deleteStatement = nullptr;             // DELETE one key
  std::unique_ptr<SettingsCheckpointer> checkpointer;  // folds the log off the game thread
  bool failedWrites = false;                           // a commit failed since open
};

}  // namespace engine
