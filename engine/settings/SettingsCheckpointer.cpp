#include "engine/settings/SettingsCheckpointer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

constexpr int64_t kLogHeaderBytes = 32;    // before the log's first frame
constexpr int64_t kFrameHeaderBytes = 24;  // before each page in the log
// Growing a file allocates blocks and page-cache pages in the write that grows it, which can stall
// it for a millisecond and more while a checkpoint syncs the same file. Writes outrun checkpoints in
// a burst, so the log is kept allocated well ahead of its end.
constexpr int64_t kLogAhead = int64_t{4} << 20;     // bytes past the log's end, about 1,000 writes
constexpr int64_t kAllocateStep = int64_t{1} << 20;  // allocated and read in at a time

}  // namespace

SettingsCheckpointer::SettingsCheckpointer(std::string databasePath, const SettingsOptions& options, int pageBytes)
    : path(std::move(databasePath)),
      everyWrites(std::max(1, options.checkpointEveryWrites)),
      interval(options.checkpointIntervalSeconds > 0 ? options.checkpointIntervalSeconds : 1.0),
      quiet(std::max(0.0, options.checkpointQuietSeconds)),
      frameBytes(pageBytes + kFrameHeaderBytes) {
#if defined(__linux__)
  if (pageBytes > 0) logFile = ::open((path + "-wal").c_str(), O_RDWR | O_CLOEXEC);
#endif
  KeepLogAhead(0);  // before the first write
  thread = std::thread([this] { Run(); });
}

SettingsCheckpointer::~SettingsCheckpointer() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
  if (logFile >= 0) ::close(logFile);
}

std::string SettingsCheckpointer::TakeProblem() {
  std::lock_guard lock(mutex);
  problemPending.store(false, std::memory_order_relaxed);
  return std::exchange(problem, std::string());
}

void SettingsCheckpointer::NoteWrite() {
  if (pendingWrites.fetch_add(1, std::memory_order_relaxed) + 1 != everyWrites) return;
  // Taking the lock once orders this wake-up after the thread's predicate check: no lost wake-up.
  { std::lock_guard lock(mutex); }
  wake.notify_one();
}

bool SettingsCheckpointer::StartLog(sqlite3* connection) {
  if (sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &statement, nullptr);
  const bool read = rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW;
  const int version = read ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  // Writing the version it holds dirties page 1 without changing a byte of it.
  const std::string rewrite = "PRAGMA user_version=" + std::to_string(version);
  rc = read ? sqlite3_exec(connection, rewrite.c_str(), nullptr, nullptr, nullptr) : SQLITE_ERROR;
  if (rc == SQLITE_OK) rc = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

bool SettingsCheckpointer::CheckpointNow() {
  std::unique_lock lock(mutex);
  if (threadEnded) return false;
  const uint64_t ticket = ++requested;
  wake.notify_one();
  done.wait(lock, [&] { return served >= ticket || threadEnded; });
  return served >= ticket && lastComplete;
}

void SettingsCheckpointer::Run() {
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    SetProblem("the checkpoint thread could not open the database: " +
               std::string(connection ? sqlite3_errmsg(connection) : "out of memory"));
    sqlite3_close(connection);
    connection = nullptr;
  } else {
    // Reading the mode attaches this connection to the log; a checkpoint before that does nothing.
    sqlite3_exec(connection, "PRAGMA synchronous=NORMAL; PRAGMA journal_mode;", nullptr, nullptr, nullptr);
  }

  int logFrames = 0;  // the log's length at the latest checkpoint
  std::unique_lock lock(mutex);
  while (!stopping) {
    wake.wait_for(lock, interval, [&] {
      return stopping || requested > served || pendingWrites.load(std::memory_order_relaxed) >= everyWrites;
    });
    if (stopping) break;
    if (requested == served) {
      if (pendingWrites.load(std::memory_order_relaxed) == 0) continue;
      WaitForQuiet(lock);
      if (stopping) break;
    }
    const uint64_t serving = requested;
    lock.unlock();
    // Writes that land during the checkpoint count toward the next one. Each added a frame at least.
    KeepLogAhead(logFrames + pendingWrites.exchange(0, std::memory_order_relaxed));
    const bool complete = connection && RunCheckpoint(connection, logFrames);
    // The log is folded and no write came since: the next commit starts it afresh, and its sync is
    // better done here. A write that comes meanwhile waits for this one commit.
    if (complete && pendingWrites.load(std::memory_order_relaxed) == 0 && StartLog(connection)) logFrames = 1;
    KeepLogAhead(logFrames);
    lock.lock();
    served = serving;
    lastComplete = complete;
    done.notify_all();
  }
  threadEnded = true;
  done.notify_all();
  lock.unlock();
  sqlite3_close(connection);
}

void SettingsCheckpointer::WaitForQuiet(std::unique_lock<std::mutex>& lock) {
  int seen = pendingWrites.load(std::memory_order_relaxed);
  while (seen < everyWrites) {
    if (wake.wait_for(lock, quiet, [&] { return stopping || requested > served; })) return;
    const int now = pendingWrites.load(std::memory_order_relaxed);
    if (now == seen) return;
    seen = now;
  }
}

bool SettingsCheckpointer::RunCheckpoint(sqlite3* connection, int& logFrames) {
  int copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    SetProblem("a checkpoint failed: " + std::string(sqlite3_errmsg(connection)));
    return false;
  }
  return rc == SQLITE_OK && copiedFrames >= logFrames;
}

void SettingsCheckpointer::KeepLogAhead(int64_t logFrames) {
#if defined(__linux__)
  struct stat info {};
  if (logFile < 0 || ::fstat(logFile, &info) != 0) return;
  const int64_t end = kLogHeaderBytes + std::max<int64_t>(0, logFrames) * frameBytes;
  if (info.st_size >= end + kLogAhead / 2) return;
  for (int64_t from = info.st_size; from < end + kLogAhead; from += kAllocateStep) {
    // fallocate never changes a byte the file holds (posix_fallocate's fallback writes, so it is not
    // used), which makes it safe while the game thread appends. Reading the range ahead leaves zeroed
    // pages in the cache for the writes to land on (readahead needs no buffer of ours).
    if (::fallocate(logFile, 0, from, kAllocateStep) != 0 ||
        ::readahead(logFile, from, static_cast<std::size_t>(kAllocateStep)) != 0) {
      // Not on this file system, or the disk is full: writes grow the file themselves.
      ::close(logFile);
      logFile = -1;
      return;
    }
  }
#else
  (void)logFrames;
#endif
}

void SettingsCheckpointer::SetProblem(std::string message) {
  std::lock_guard lock(mutex);
  if (problem.empty()) problem = std::move(message);
  problemPending.store(true, std::memory_order_relaxed);
}

}  // namespace engine
