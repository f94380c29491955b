#include "engine/settings/SqliteMutexes.h"

#include <sqlite3.h>

#include <chrono>

namespace engine {

namespace {

// Far longer than the mutex is held, far shorter than a sleeper takes to wake.
constexpr auto kSpin = std::chrono::microseconds(30);

sqlite3_mutex_methods sqliteOwn{};  // SQLite's own methods, which do the locking

// Reading the clock paces the tries. No pause instruction between them: on a virtual machine a
// loop of those can make the host take the processor away (pause-loop exiting), for far longer.
void EnterSpinningFirst(sqlite3_mutex* mutex) {
  if (sqliteOwn.xMutexTry(mutex) == SQLITE_OK) return;
  const auto until = std::chrono::steady_clock::now() + kSpin;
  while (std::chrono::steady_clock::now() < until) {
    if (sqliteOwn.xMutexTry(mutex) == SQLITE_OK) return;
  }
  sqliteOwn.xMutexEnter(mutex);
}

bool Install() {
  // Reading the methods fails once SQLite has started. Before its first start they are still
  // empty: SQLite fills in its own then and keeps them when it stops, and with no database open
  // yet a start and stop changes nothing else.
  if (sqlite3_config(SQLITE_CONFIG_GETMUTEX, &sqliteOwn) != SQLITE_OK) return false;
  if (!sqliteOwn.xMutexAlloc) {
    if (sqlite3_initialize() != SQLITE_OK || sqlite3_shutdown() != SQLITE_OK) return false;
    if (sqlite3_config(SQLITE_CONFIG_GETMUTEX, &sqliteOwn) != SQLITE_OK) return false;
  }
  if (!sqliteOwn.xMutexTry || !sqliteOwn.xMutexEnter) return false;
  sqlite3_mutex_methods spinning = sqliteOwn;
  spinning.xMutexEnter = EnterSpinningFirst;
  return sqlite3_config(SQLITE_CONFIG_MUTEX, &spinning) == SQLITE_OK;
}

}  // namespace

bool SqliteMutexes::SpinBeforeSleeping() {
  static const bool installed = Install();
  return installed;
}

}  // namespace engine
