#include "engine/settings/SettingsCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace engine {

SettingsCheckpointer::SettingsCheckpointer(std::string databasePath, const SettingsOptions& options)
    : path(std::move(databasePath)),
      everyWrites(std::max(1, options.checkpointEveryWrites)),
      interval(options.checkpointIntervalSeconds > 0 ? options.checkpointIntervalSeconds : 1.0),
      quiet(std::max(0.0, options.checkpointQuietSeconds)),
      thread([this] { Run(); }) {}

SettingsCheckpointer::~SettingsCheckpointer() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  thread.join();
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
    // Writes that land during the checkpoint count toward the next one.
    pendingWrites.store(0, std::memory_order_relaxed);
    const bool complete = connection && RunCheckpoint(connection);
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

bool SettingsCheckpointer::RunCheckpoint(sqlite3* connection) {
  int logFrames = 0;
  int copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    SetProblem("a checkpoint failed: " + std::string(sqlite3_errmsg(connection)));
    return false;
  }
  return rc == SQLITE_OK && copiedFrames >= logFrames;
}

void SettingsCheckpointer::SetProblem(std::string message) {
  std::lock_guard lock(mutex);
  if (problem.empty()) problem = std::move(message);
  problemPending.store(true, std::memory_order_relaxed);
}

}  // namespace engine
