// The game's stored settings: 32-bit integers and strings under case-sensitive keys, kept in SQLite.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsCheckpointer;

/// What a key holds: a key has one type at a time, and setting the other type replaces it.
enum class SettingKind { Missing, Int, String };

/// How the store stands with its file.
enum class SettingsAccess {
  InMemory,    // no file: nothing is persisted
  Writable,    // every write is committed to the file
  ReadOnly,    // the file is read as it is; writes stay in memory (opened for reading, or it cannot be written)
  Newer,       // the file comes from a newer schema: left untouched and not read; writes stay in memory
  Unreadable,  // the file cannot be read (opened for reading, or it cannot be moved aside); left untouched
};

/// When the background thread folds the log. Its fsyncs can hold up a commit that runs at the same
/// moment in the file system, longer the more log they flush: so checkpoints come in small steps, and
/// one due by the clock waits for a pause in writing.
struct SettingsOptions {
  int checkpointEveryWrites = 100;         // writes that start a checkpoint at once (about 400 KB of log)
  double checkpointIntervalSeconds = 2.0;  // a log holding fewer writes is folded this often...
  double checkpointQuietSeconds = 0.005;   // ...once no write came for this long
  bool readOnly = false;                   // for inspection: never creates, migrates, moves or writes the file
};

/// Settings cached in memory and backed by `settings.db`, SQLite in WAL mode.
///
/// Reads come from the cache loaded at open. Every write is committed to the log before it returns
/// (synchronous=NORMAL): killing the process loses no acknowledged write, while a power cut may lose
/// the writes since the last checkpoint but never damages the file. The log is folded into the
/// database on a background thread, so a write never waits for a checkpoint. The one sync SQLite
/// asks of a commit, when the first after a complete checkpoint starts the log afresh, is made at
/// open and by that thread; a write that comes meanwhile waits for that one commit.
/// A missing key reads 0 or the empty string; `HasKey` tells the difference. A tampered file's
/// integers outside 32 bits, and values of other types, read as missing (with a warning).
/// The schema is built by numbered migrations; `PRAGMA user_version` counts those applied.
/// Use from the game thread only, and open one store per file.
class SettingsStore {
 public:
  static constexpr const char* FileName = "settings.db";  // in the application's data folder

  /// A store in memory only: nothing is persisted.
  SettingsStore();
  /// Opens or creates the database at `path` and brings its schema up to date. Only a damaged file
  /// (not a database, failing its check, someone else's tables) is moved aside, with the UTC date and
  /// time in its name ("settings.db.corrupt-20261223-101500", with its -wal and -shm); a warning is
  /// logged and the store starts empty. A healthy file is never moved: one that cannot be written (a
  /// read-only file or folder) is read as it is (ReadOnly), one from a newer schema is left alone
  /// (Newer), and both say why in Problem(). When no file can be made at all, the store runs in memory.
  /// With `options.readOnly` nothing on disk is ever created or changed.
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

  /// The SQLite URI that reads a database file (this store's or another) without creating or changing
  /// anything beside it, even in a read-only folder. Open it with SQLITE_OPEN_READONLY | SQLITE_OPEN_URI.
  [[nodiscard]] static std::string ReadingUri(const std::string& file);

  /// 0 when the key is missing or holds a string.
  [[nodiscard]] int32_t GetInt(std::string_view key) const;
  /// Empty when the key is missing or holds an integer.
  [[nodiscard]] std::string GetString(std::string_view key) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  [[nodiscard]] SettingKind KindOf(std::string_view key) const;
  /// Every key, sorted by byte value.
  [[nodiscard]] std::vector<std::string> Keys() const;
  /// Writes reach the file.
  [[nodiscard]] bool IsPersistent() const { return access == SettingsAccess::Writable; }
  [[nodiscard]] SettingsAccess Access() const { return access; }
  /// Why a file store is not Writable (or was not read), for a message to the player; empty otherwise.
  [[nodiscard]] const std::string& Problem() const { return problem; }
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
  /// Runs `writes` (Set and Delete calls) as one transaction: a killed process keeps all of them or
  /// none. Nested calls join the outer transaction.
  void Transaction(const std::function<void()>& writes);
  /// Folds the log into the database and waits for it: call it at pause and quit, never in a frame.
  /// Returns false for an in-memory store or when the log could not be folded completely.
  bool Checkpoint();

 private:
  using Value = std::variant<int32_t, std::string>;

  void Open(SettingsOptions options);
  [[nodiscard]] bool TryOpen(std::string& reason, bool& moveAside);
  /// Opens the file without changing it; false (with `reason`) when it cannot be read.
  [[nodiscard]] bool TryOpenReadOnly(std::string& reason);
  /// Reads the schema version; false with `reason` when the file is not usable as it stands.
  [[nodiscard]] bool ReadVersion(int& version, bool& empty, std::string& reason, int& rc);
  [[nodiscard]] bool Migrate(int from, std::string& reason);
  void NoteNewer(int version);
  [[nodiscard]] bool CheckSchema(std::string& reason);
  [[nodiscard]] bool LoadCache(std::string& reason);
  void Close();
  void Commit(sqlite3_stmt* statement, std::string_view key);

  std::string path;                                    // database file; empty in memory
  std::string movedAsidePath;                          // where a bad database went at open
  SettingsAccess access = SettingsAccess::InMemory;    // how the file is used
  std::string problem;                                 // why it is not Writable
  /// Hashes a key as a view, so that a read by string_view builds no string. Keys are short names
  /// ("CritletOpen12") read many times a frame: they are mixed a word at a time, inline, where the
  /// library's byte hash costs a call and its set-up per read. Not noexcept on purpose: the standard
  /// library then keeps each key's hash in its node, so a look-up compares hashes before strings and
  /// never hashes the next key of a bucket to see where the bucket ends.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const;
  };
  // Every key, as committed. Hashed: the game reads a few keys every frame, and a tree of a few
  // hundred keys compares strings at every level.
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache;
  sqlite3* db = nullptr;                               // the writing connection, game thread only
  sqlite3_stmt* upsertStatement = nullptr;             // INSERT ... ON CONFLICT DO UPDATE
  sqlite3_stmt* deleteStatement = nullptr;             // DELETE one key
  std::unique_ptr<SettingsCheckpointer> checkpointer;  // folds the log off the game thread
  bool failedWrites = false;                           // a commit failed since open
  int transactionDepth = 0;                            // Transaction calls under way
  bool transactionFailed = false;                      // a write inside the open transaction failed
};

}  // namespace engine
