/*
 * Drives a key/value store backed by SQLite through real files in temporary folders and checks
 * what survives reopening, checkpoints, a killed process, damaged or foreign databases, and files
 * that may be read but not written. A base fixture supplies the folder and gathers logged
 * warnings; derived fixtures add an open store, a table of bad databases or a healthy file whose
 * bytes must not change. Tests that need a crash or another user fork a child and learn the
 * outcome through a pipe or an exit status. Scopes around stores matter: closing one folds its
 * write-ahead log into the database file, which later steps rely on.
 */
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::SettingKind;
using engine::SettingsAccess;
using engine::SettingsOptions;
using engine::SettingsStore;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error, so a comparison proves
// something only when the expected bytes are not empty.
std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps the existing bytes, so a write at an offset patches
// the file in place. That mode fails when the file does not exist, and the second open then
// creates it.
void WriteBytes(const std::string& file, const std::string& bytes, std::streamoff offset = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Changes the database behind the store's back over a separate connection, which is closed again
// before returning. A failed ASSERT leaves this helper only; the calling test carries on.
void RunSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

/// A fresh folder per test (tests run in parallel processes) and the warnings logged meanwhile.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "critlets-settings-XXXXXX";
    // mkdtemp replaces the six X characters inside the string itself, so it needs a writable
    // buffer, and the folder's real name is known only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    dbPath = folder + "/" + SettingsStore::FileName;
    // The callback holds a pointer to this fixture, so TearDown has to remove the listener before
    // the fixture is destroyed.
    listener = engine::Log::AddListener([this](const std::string& line, const std::string&, engine::LogType type) {
      if (type == engine::LogType::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    // With an error code, a removal that fails is ignored instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // The order of a directory iteration is unspecified, so callers compare the number of entries or
  // a list of a single name.
  [[nodiscard]] std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  std::string folder;
  std::string dbPath;
  std::vector<std::string> warnings;
  int listener = 0;
};

// ---- Rules every store keeps, in memory or on disk ----

enum class Backing { Memory, File };

class SettingsStoreRules : public SettingsFolder, public ::testing::WithParamInterface<Backing> {
 protected:
  void SetUp() override {
    SettingsFolder::SetUp();
    store = GetParam() == Backing::Memory ? std::make_unique<SettingsStore>() : std::make_unique<SettingsStore>(dbPath);
    ASSERT_EQ(store->IsPersistent(), GetParam() == Backing::File);
  }
  void TearDown() override {
    // The store is closed first, while its folder still exists; the base class then deletes the
    // folder.
    store.reset();
    SettingsFolder::TearDown();
  }
  std::unique_ptr<SettingsStore> store;
};

TEST_P(SettingsStoreRules, MissingKeysReadZeroOrEmptyAndHasKeyTellsTheDifference) {
  store->SetInt("Zero", 0);
  store->SetString("Empty", "");
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetString("LastTime"), "");
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_TRUE(store->HasKey("Zero"));
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_EQ(store->KindOf("Coins"), SettingKind::Missing);
}

TEST_P(SettingsStoreRules, KeysAreCaseSensitive) {
  store->SetInt("Coins", 10);
  store->SetInt("coins", 20);
  EXPECT_EQ(store->GetInt("Coins"), 10);
  EXPECT_EQ(store->GetInt("coins"), 20);
  EXPECT_FALSE(store->HasKey("COINS"));
}

TEST(SettingsStoreKeys, KeysOfEveryLengthAndKeysOneByteApartEachReadTheirOwnValue) {
  // Keys are hashed by words, with their shorter ends read in overlapping pieces: every length and
  // every single byte counts.
  SettingsStore store;
  std::vector<std::string> keys;
  // Lengths 0 to 24 give 25 keys, the empty key among them. With 13 variants of the base, the base
  // itself and the key holding a zero byte, that makes 40 distinct keys.
  for (std::size_t length = 0; length <= 24; ++length) keys.push_back(std::string(length, 'k'));
  const std::string base = "CritletOpen12";
  for (std::size_t at = 0; at < base.size(); ++at) {
    std::string key = base;
    key[at] = '#';
    keys.push_back(key);
  }
  keys.push_back(base);
  // The explicit length of 9 is needed, since building the string from the literal alone would
  // stop at the zero byte and give "Zone".
  keys.push_back(std::string("Zone\0Zone", 9));  // a zero byte is part of the key
  // Values start at 1 because a missing key reads 0: a lost key can then not pass for a stored
  // one.
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i) + 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i) + 1) << "key of length " << keys[i].size();
  }
  EXPECT_EQ(store.Keys().size(), keys.size());
  // Neither key was set, but both are the beginning of one that was: a lookup that ignored the
  // last byte, or stopped at a zero byte, would find them.
  EXPECT_FALSE(store.HasKey("CritletOpen1"));
  EXPECT_FALSE(store.HasKey("Zone"));
}

TEST_P(SettingsStoreRules, AKeyHoldsOneTypeAtATime) {
  store->SetInt("Gift", 3);
  store->SetString("Gift", "later");
  EXPECT_EQ(store->GetInt("Gift"), 0) << "an integer read of a string key reads 0";
  EXPECT_EQ(store->GetString("Gift"), "later");
  EXPECT_EQ(store->KindOf("Gift"), SettingKind::String);
  // The change back from text to integer covers the other direction: the old text must not show
  // through behind the new number.
  store->SetInt("Gift", 4);
  EXPECT_EQ(store->GetString("Gift"), "");
  EXPECT_EQ(store->KindOf("Gift"), SettingKind::Int);
}

TEST_P(SettingsStoreRules, KeysAreSortedAndADeletedKeyIsGone) {
  store->SetInt("b", 1);
  store->SetString("B", "x");
  store->SetInt("a", 2);
  store->SetInt("CritletTeam2", 5);
  store->SetInt("\xC3\xA9t\xC3\xA9", 3);  // a byte over 0x7F sorts after every ASCII key
  for (const char* key : {"Zone9", "Zone10", "Zone1"}) store->SetInt(key, 1);
  store->DeleteKey("a");
  store->DeleteKey("never set");
  // The order is by bytes, not by number or alphabet: "B" (0x42) comes before "b" (0x62), and
  // "Zone10" before "Zone9" because '1' is less than '9'.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"B", "CritletTeam2", "Zone1", "Zone10", "Zone9", "b",
                                                     "\xC3\xA9t\xC3\xA9"}));
  EXPECT_EQ(store->GetInt("a"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backings, SettingsStoreRules, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& test) { return test.param == Backing::Memory ? "Memory" : "File"; });

// ---- Persistence ----

using SettingsStoreFile = SettingsFolder;

TEST_F(SettingsStoreFile, ValuesSurviveReopening) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  {
    SettingsStore store(dbPath);
    store.SetInt("Min", kMin);
    store.SetInt("Max", kMax);
    store.SetString("Nick", "Zoë \"the\" 🐾");
    // The key changes type before the store closes, so the file has to end up with the integer and
    // no trace of the text.
    store.SetString("Swapped", "text first");
    store.SetInt("Swapped", 9);
    store.SetInt("Deleted", 1);
    store.DeleteKey("Deleted");
  }
  SettingsStore reopened(dbPath);
  EXPECT_EQ(reopened.GetInt("Min"), kMin);
  EXPECT_EQ(reopened.GetInt("Max"), kMax);
  EXPECT_EQ(reopened.GetString("Nick"), "Zoë \"the\" 🐾");
  EXPECT_EQ(reopened.KindOf("Swapped"), SettingKind::Int);
  EXPECT_EQ(reopened.GetInt("Swapped"), 9);
  EXPECT_FALSE(reopened.HasKey("Deleted"));
  EXPECT_TRUE(reopened.MovedAsidePath().empty());
  // The message after << is evaluated only when the check fails, which means there is a warning;
  // front() is therefore not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SettingsStoreFile, AnAcknowledgedWriteSurvivesAKilledProcess) {
  int acknowledged[2];
  ASSERT_EQ(pipe(acknowledged), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child never returns into the test framework: it waits to be killed.
    close(acknowledged[0]);
    // The child opens its own store after the fork. An SQLite connection must not be carried
    // across a fork, so the parent opens none until the child is gone.
    SettingsStore store(dbPath);
    store.SetInt("Coins", 1234);
    store.SetString("LastTime", "2026-12-23 10:15:00");
    // The byte is sent after both setters have returned, so the parent kills a process whose
    // writes were already acknowledged.
    const char reply = store.IsPersistent() ? 'y' : 'n';
    if (write(acknowledged[1], &reply, 1) != 1) _exit(3);
    for (;;) pause();
  }
  // The parent has to give up its copy of the write end. Otherwise the read below would wait
  // forever if the child died without replying, instead of returning 0.
  close(acknowledged[1]);
  char reply = 0;
  const ssize_t got = read(acknowledged[0], &reply, 1);
  // SIGKILL cannot be caught, so no destructor runs in the child and nothing gets the chance to
  // close the store or fold its log.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(acknowledged[0]);
  ASSERT_EQ(got, 1) << "the child died before its writes returned";
  ASSERT_EQ(reply, 'y') << "the child could not open " << dbPath;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_TRUE(fs::exists(dbPath + "-wal")) << "a killed writer leaves its log behind";

  SettingsStore reopened(dbPath);
  EXPECT_EQ(reopened.GetInt("Coins"), 1234);
  EXPECT_EQ(reopened.GetString("LastTime"), "2026-12-23 10:15:00");
  EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST_F(SettingsStoreFile, CheckpointFoldsTheLogIntoTheDatabaseFile) {
  SettingsOptions never;  // only the explicit checkpoint may fold the log here
  never.checkpointEveryWrites = std::numeric_limits<int>::max();
  never.checkpointIntervalSeconds = 3600;
  SettingsStore store(dbPath, never);
  store.SetInt("Level", 7);
  // Just the main file is copied, without its -wal, so a store opened on the copy sees what has
  // been folded in and nothing that is still in the log.
  fs::copy_file(dbPath, folder + "/before.db");
  ASSERT_TRUE(store.Checkpoint());
  fs::copy_file(dbPath, folder + "/after.db");

  EXPECT_FALSE(SettingsStore(folder + "/before.db").HasKey("Level")) << "before the checkpoint the write is in the log only";
  EXPECT_EQ(SettingsStore(folder + "/after.db").GetInt("Level"), 7);
}

TEST_F(SettingsStoreFile, ClosingFoldsAndRemovesTheLog) {
  {
    SettingsStore store(dbPath);
    store.SetInt("Level", 2);
    ASSERT_TRUE(fs::exists(dbPath + "-wal"));
  }
  EXPECT_FALSE(fs::exists(dbPath + "-wal"));
  EXPECT_EQ(SettingsStore(dbPath).GetInt("Level"), 2);
}

/// The default file system of SQLite while it lives, counting the syncs asked for on this thread.
class SyncCountingFiles {
 public:
  // Copies the current default file system and replaces its name, file size and open function; the
  // remaining functions stay those of the original. Connections opened from now on use it, while
  // earlier ones keep the file system they started with.
  SyncCountingFiles() {
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "sync-counting";
    // SQLite allocates this many bytes for a file handle: the wrapper comes first and the real
    // file system's own handle lies directly behind it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
  }
  // Stores opened through this file system must be closed before it goes. The test that uses it
  // declares it before its store, and locals are destroyed in reverse order.
  ~SyncCountingFiles() { sqlite3_vfs_unregister(&vfs); }
  SyncCountingFiles(const SyncCountingFiles&) = delete;
  SyncCountingFiles& operator=(const SyncCountingFiles&) = delete;
  [[nodiscard]] static int OnThisThread() { return syncs; }

 private:
  struct File {
    sqlite3_file file;  // first: SQLite sees this
    // The real handle begins where the wrapper ends, in the extra room reserved through szOsFile.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_io_methods* Methods() {
    // The leading 3 is the interface version. It tells SQLite that the shared-memory functions,
    // which a write-ahead log needs, and the memory-mapping functions are present; they are
    // forwarded too, so the real file system must provide them.
    static sqlite3_io_methods forwarding = {
        3,
        [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), b, n, o); },
        [](sqlite3_file* f, sqlite3_int64 n) { return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), n); },
        [](sqlite3_file* f, int flags) {
          // The counter is thread-local, so a sync made by a background thread does not show up in
          // the count the test reads.
          ++syncs;
          return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* n) { return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), n); },
        [](sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), l); },
        [](sqlite3_file* f, int l) { return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), l); },
        [](sqlite3_file* f, int* r) { return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), r); },
        [](sqlite3_file* f, int op, void* a) { return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, a); },
        [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); },
        [](sqlite3_file* f) { return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real()); },
        [](sqlite3_file* f, int p, int n, int e, void volatile** m) { return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), p, n, e, m); },
        [](sqlite3_file* f, int o, int n, int flags) { return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), o, n, flags); },
        [](sqlite3_file* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); },
        [](sqlite3_file* f, int d) { return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Of(f)->Real()->pMethods->xFetch(Of(f)->Real(), o, n, p); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Of(f)->Real()->pMethods->xUnfetch(Of(f)->Real(), o, p); },
    };
    return &forwarding;
  }
  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = base->xOpen(base, name, Of(file)->Real(), flags, outFlags);
    // SQLite calls xClose on a handle whose method table is set, even after a failed open. The
    // wrapper therefore shows a table exactly when the real handle has one.
    file->pMethods = Of(file)->Real()->pMethods ? Methods() : nullptr;
    return rc;
  }

  static inline sqlite3_vfs* base = nullptr;  // the file system forwarded to
  static inline thread_local int syncs = 0;  // syncs asked for on the calling thread
  sqlite3_vfs vfs{};                          // registered as the default while this lives
};

TEST_F(SettingsStoreFile, WritesNeverWaitForASyncNotEvenTheFirstAfterACheckpoint) {
  SettingsStore(dbPath).SetInt("Coins", 0);  // closed: a fresh log next time
  SyncCountingFiles files;
  SettingsOptions never;  // the log is folded on request only, so each step below is known
  never.checkpointEveryWrites = std::numeric_limits<int>::max();
  never.checkpointIntervalSeconds = 3600;
  SettingsStore store(dbPath, never);
  ASSERT_TRUE(store.IsPersistent());
  // Opening the store may sync, so the starting count is taken afterwards.
  int syncs = SyncCountingFiles::OnThisThread();
  store.SetInt("Coins", 1);
  store.SetString("Nick", "Pip");
  EXPECT_EQ(SyncCountingFiles::OnThisThread(), syncs) << "the first writes of a run";
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(store.Checkpoint());
    // The checkpoint runs on this thread and may sync; taking the count again leaves that out and
    // measures the two writes alone.
    syncs = SyncCountingFiles::OnThisThread();
    // Coins goes 2, 3, 4 and Level 0, 1, 2 over the three rounds, so no round repeats a value
    // already stored. The last Level, 2, is what the read-only store must find at the end.
    store.SetInt("Coins", 2 + round);
    store.Transaction([&] { store.SetInt("Level", round); });
    EXPECT_EQ(SyncCountingFiles::OnThisThread(), syncs) << "the first writes after checkpoint " << round;
  }
  SettingsOptions reading;
  reading.readOnly = true;
  EXPECT_EQ(SettingsStore(dbPath, reading).GetInt("Level"), 2) << "the writes were committed all the same";
}

TEST_F(SettingsStoreFile, TamperedValuesThatAreNotInt32OrTextReadAsMissing) {
  SettingsStore(dbPath).SetInt("Good", 1);
  // 4294967296 is 2 to the power of 32, whose low 32 bits are 0. A plain cut to int32 would also
  // read 0, so the check on Keys() is what shows that the row was rejected.
  RunSql(dbPath, "INSERT INTO settings VALUES('Huge', 4294967296), ('Real', 1.5), ('Blob', x'00'), ('Null', NULL)");
  SettingsStore reopened(dbPath);
  EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"Good"}));
  EXPECT_EQ(reopened.GetInt("Huge"), 0);
  EXPECT_TRUE(reopened.MovedAsidePath().empty()) << "one odd value is no reason to give up the file";
  ASSERT_EQ(warnings.size(), 4u);
  // "Blob" is inserted third but reported first, so the warnings follow the order of the keys and
  // not that of the insert.
  EXPECT_NE(warnings[0].find("\"Blob\""), std::string::npos) << warnings[0];
}

TEST(SettingsStoreCurrent, GameCodeAlwaysHasAStore) {
  SettingsStore& fallback = SettingsStore::Current();
  EXPECT_FALSE(fallback.IsPersistent());
  {
    SettingsStore mine;
    // The store is registered by address and lives on the stack. Its destructor has to withdraw
    // it, or Current() would refer to a dead object once the block ends.
    SettingsStore::SetCurrent(&mine);
    SettingsStore::Current().SetInt("Level", 3);
    EXPECT_EQ(mine.GetInt("Level"), 3);
  }
  EXPECT_EQ(&SettingsStore::Current(), &fallback) << "a destroyed current store stops being current";
}

// ---- Unusable databases ----

struct UnusableCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves a bad database at path
};

class SettingsStoreUnusable : public SettingsFolder, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(SettingsStoreUnusable, IsMovedAsideWithTheDateAndPlayGoesOnWithAFreshStore) {
  GetParam().make(dbPath);
  WriteBytes(dbPath + "-wal", "not a log either");
  // Taken after the bad file is made and before a store touches it, so the moved file can be
  // compared byte for byte.
  const std::string original = ReadBytes(dbPath);

  {
    SettingsStore store(dbPath);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("Coins", 5);

    const std::string moved = store.MovedAsidePath();
    const std::string name = fs::path(moved).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})"))) << name;
    EXPECT_EQ(ReadBytes(moved), original) << "the old file is kept exactly as it was";
    // SQLite finds a log by adding "-wal" to the database's full name, so the moved log has to
    // carry the moved file's new name, suffix included.
    EXPECT_EQ(ReadBytes(moved + "-wal"), "not a log either") << "its log moves with it";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(moved), std::string::npos) << "the warning says where the file went: " << warnings[0];
  }
  EXPECT_EQ(SettingsStore(dbPath).GetInt("Coins"), 5) << "the fresh store persists";
}

// The cases run from bytes that are no database at all to intact databases with the wrong tables.
// The second needs its explicit length of 23: the 16-byte SQLite signature ends in a zero byte,
// and 7 bytes of junk follow.
const UnusableCase kUnusable[] = {
    {"GarbageBytes", [](const std::string& path) { WriteBytes(path, std::string(8192, '\x5a')); }},
    {"TruncatedHeader", [](const std::string& path) { WriteBytes(path, std::string("SQLite format 3\0garbage", 23)); }},
    {"ForeignSettingsTable", [](const std::string& path) {
       // The table has the expected name but other columns, so finding a table called settings is
       // not enough to accept the file.
       RunSql(path, "CREATE TABLE settings(name TEXT, data BLOB, extra INT); PRAGMA user_version=1;");
     }},
    {"SomeoneElsesDatabase", [](const std::string& path) { RunSql(path, "CREATE TABLE photos(id INTEGER PRIMARY KEY)"); }},
    {"DamagedTablePage", [](const std::string& path) {
       {
         // The block closes the store, which moves the rows out of the log and into the file; the
         // damage below then hits the pages that will really be read.
         SettingsStore store(path);
         for (int i = 0; i < 20; ++i) store.SetInt("Key" + std::to_string(i), i);
       }
       // Bytes 4096 to 8191 are overwritten. Page 1, with the header and the schema, stays valid,
       // so the damage shows only when the rows are read.
       WriteBytes(path, std::string(4096, '\xff'), 4096);  // page 2: the settings table
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreUnusable, ::testing::ValuesIn(kUnusable),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsStoreFile, AnEmptyFileIsANewDatabaseNotADamagedOne) {
  // Writing nothing still creates the file, with a length of zero, which SQLite takes for a new
  // database.
  WriteBytes(dbPath, "");
  SettingsStore store(dbPath);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.MovedAsidePath().empty());
  EXPECT_EQ(FolderEntries().size(), 3u) << "only settings.db with its -wal and -shm";
}

TEST_F(SettingsStoreFile, AFolderThatCannotHoldTheFileLeavesAStoreInMemory) {
  // The parent folder does not exist, and the empty listing at the end shows that the store does
  // not create it.
  SettingsStore store(folder + "/missing/settings.db");
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins"), 3) << "play goes on";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(FolderEntries().empty());
}

// ---- Healthy files that cannot be used as they are: never moved, never changed ----

/// Runs `body` in a child process as a user other than the file's owner (root can write anything),
/// so that read-only files and folders are read-only to it. The child's failures fail the test.
int AsAnotherUser(const std::function<void()>& body) {
  // Text still in the buffer would be copied by the fork and could be printed by both processes.
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to do
    // it. Without root the user stays the same, and the file modes restrict the owner as well.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    body();
    // _exit keeps the child from returning into the test framework, where TearDown would delete
    // the folder the parent still needs. HasFailure also covers failures recorded before the fork,
    // as the child inherits them.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // 0 means success, 1 a failed check and 3 that the user could not be changed. A child ended by a
  // signal gives 128 plus its number, for example 139 for signal 11.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SettingsStoreHealthy : public SettingsFolder {
 protected:
  void SetUp() override {
    SettingsFolder::SetUp();
    {
      SettingsStore store(dbPath);
      store.SetInt("Coins", 1234);
      store.SetString("Nick", "Pip");
    }
    // Read after the block has closed the store, so the two values are in the file itself and no
    // log is left beside it.
    original = ReadBytes(dbPath);
  }
  void TearDown() override {
    // Files cannot be deleted from a folder without write permission, so the mode is restored
    // before the base class removes it.
    chmod(folder.c_str(), 0700);
    SettingsFolder::TearDown();
  }
  /// The file as it was, alone in its folder, and the store read from it.
  void ExpectUntouched() {
    EXPECT_EQ(ReadBytes(dbPath), original);
    // A single entry rules out a leftover log, a shared-memory file and a copy moved aside.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{SettingsStore::FileName});
  }
  std::string original;
};

TEST_F(SettingsStoreHealthy, AReadOnlyFileIsReadAsItIsAndChangesStayInMemory) {
  ASSERT_EQ(chmod(dbPath.c_str(), 0444), 0);
  // mkdtemp makes the folder private to its owner, so it has to be opened for the other user.
  // Being writable too, it would let the store create files beside the database, which
  // ExpectUntouched then rules out.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(AsAnotherUser([&] {
              SettingsStore store(dbPath);
              EXPECT_EQ(store.Access(), SettingsAccess::ReadOnly);
              EXPECT_FALSE(store.IsPersistent());
              EXPECT_NE(store.Problem().find("read-only"), std::string::npos) << store.Problem();
              EXPECT_EQ(store.GetInt("Coins"), 1234);
              EXPECT_EQ(store.GetString("Nick"), "Pip");
              store.SetInt("Coins", 5);
              EXPECT_EQ(store.GetInt("Coins"), 5) << "play goes on with the change in memory";
              EXPECT_TRUE(store.MovedAsidePath().empty());
              // This is the child's own copy of the list; warnings logged there do not reach the
              // parent's.
              EXPECT_EQ(warnings.size(), 1u) << "said once";
            }),
            0);
  ExpectUntouched();
}

TEST_F(SettingsStoreHealthy, AReadOnlyFolderIsReadAsItIs) {
  // The opposite of the read-only file: the database may be written, but the folder does not allow
  // the -wal and -shm files to be created next to it.
  ASSERT_EQ(chmod(dbPath.c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  EXPECT_EQ(AsAnotherUser([&] {
              SettingsStore store(dbPath);
              EXPECT_EQ(store.Access(), SettingsAccess::ReadOnly) << store.Problem();
              EXPECT_EQ(store.GetInt("Coins"), 1234);
              EXPECT_NE(store.Problem().find(folder), std::string::npos) << store.Problem();
              SettingsOptions inspect;
              inspect.readOnly = true;
              EXPECT_EQ(SettingsStore(dbPath, inspect).GetString("Nick"), "Pip");
            }),
            0);
  ExpectUntouched();
}

TEST_F(SettingsStoreHealthy, ANewerSchemaIsLeftUntouchedAndReported) {
  RunSql(dbPath, "PRAGMA user_version=99");
  // Setting the version changed the file, so the bytes to compare with are read again.
  original = ReadBytes(dbPath);
  for (const bool readOnly : {false, true}) {
    SettingsOptions options;
    options.readOnly = readOnly;
    SettingsStore store(dbPath, options);
    EXPECT_EQ(store.Access(), SettingsAccess::Newer);
    EXPECT_NE(store.Problem().find("newer"), std::string::npos) << store.Problem();
    EXPECT_TRUE(store.MovedAsidePath().empty());
    // The write is accepted by the object but must not reach the file, in either mode.
    store.SetInt("Coins", 1);
  }
  ExpectUntouched();
}

TEST_F(SettingsStoreHealthy, OpeningForReadingNeverCreatesOrMovesAFile) {
  SettingsOptions inspect;
  inspect.readOnly = true;
  {
    SettingsStore store(dbPath, inspect);
    EXPECT_EQ(store.Access(), SettingsAccess::ReadOnly);
    EXPECT_EQ(store.GetInt("Coins"), 1234);
    store.SetInt("Coins", 7);
  }
  ExpectUntouched();

  const std::string missing = folder + "/none.db";
  EXPECT_EQ(SettingsStore(missing, inspect).Access(), SettingsAccess::InMemory);
  EXPECT_FALSE(fs::exists(missing));

  WriteBytes(dbPath, std::string(8192, '\x5a'));
  // The file now holds the kind of garbage that a store opened for writing moves aside; opened for
  // reading, it has to stay where it is.
  original = ReadBytes(dbPath);
  SettingsStore damaged(dbPath, inspect);
  EXPECT_EQ(damaged.Access(), SettingsAccess::Unreadable);
  EXPECT_FALSE(damaged.Problem().empty());
  ExpectUntouched();
}

// ---- Transactions ----

TEST_F(SettingsStoreFile, AKilledTransactionLeavesNoneOfItsWritesAndAFinishedOneAll) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    SettingsStore store(dbPath);
    store.Transaction([&] {
      store.SetInt("Level", 2);
      store.SetInt("Difficult", 3);
    });
    // Reuses Level with another value: finding 2 afterwards proves that the first transaction was
    // kept and the second undone, not merely that the key exists.
    store.Transaction([&] {
      store.SetInt("Level", 3);
      store.SetInt("LevelNumber", 4);
      // Sent from inside the transaction, after both of its writes, so the kill arrives when they
      // are done but not committed.
      const char reply = 'y';
      if (write(ready[1], &reply, 1) != 1) _exit(3);
      for (;;) pause();  // killed before this transaction commits
    });
    _exit(4);
  }
  close(ready[1]);
  char reply = 0;
  const ssize_t got = read(ready[0], &reply, 1);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  ASSERT_EQ(got, 1);

  SettingsStore reopened(dbPath);
  EXPECT_EQ(reopened.GetInt("Level"), 2);
  EXPECT_EQ(reopened.GetInt("Difficult"), 3);
  EXPECT_FALSE(reopened.HasKey("LevelNumber"));
  reopened.Transaction([&] {
    reopened.SetInt("LevelNumber", 5);
    reopened.Transaction([&] { reopened.DeleteKey("Difficult"); });
  });
  // The path goes up one level and back into the same folder, so a different spelling names the
  // same file while the first store is still open.
  SettingsStore again(folder + "/../" + fs::path(folder).filename().string() + "/" + SettingsStore::FileName);
  EXPECT_EQ(again.GetInt("LevelNumber"), 5) << "a nested transaction commits with the outer one";
  EXPECT_FALSE(again.HasKey("Difficult"));
}

}  // namespace
