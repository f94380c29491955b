#include "engine/settings/SqliteMutexes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

/// Runs the calling thread on `cpu` alone.
void RunOn(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

long VoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// A mutex held a few microseconds past the moment another thread asks for it, as the settings
// store's write meets its checkpoint thread in SQLite's index mutex; the two threads run on
// processors of their own. SQLite's own wait puts the asking thread to sleep nearly every time.
// Rounds repeat so that a few disturbed by the machine decide nothing.
TEST(SqliteMutexes, AThreadWaitingForAMomentarilyHeldMutexStaysAwake) {
  if (!engine::SqliteMutexes::SpinBeforeSleeping()) {
    GTEST_SKIP() << "SQLite started in this process before the wait could be installed";
  }
  cpu_set_t allowed;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed), 0);
  int cpus[2] = {-1, -1};
  for (int cpu = 0, found = 0; cpu < CPU_SETSIZE && found < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus[found++] = cpu;
  }
  if (cpus[1] < 0) GTEST_SKIP() << "needs two processors";
  RunOn(cpus[0]);
  sqlite3_mutex* mutex = sqlite3_mutex_alloc(SQLITE_MUTEX_FAST);
  ASSERT_NE(mutex, nullptr);
  constexpr int kRounds = 20;
  int slept = 0;
  for (int round = 0; round < kRounds; ++round) {
    sqlite3_mutex_enter(mutex);
    std::atomic<bool> asking{false};
    long switches = 0;
    std::thread waiter([&] {
      RunOn(cpus[1]);
      const long before = VoluntarySwitches();
      asking.store(true);
      sqlite3_mutex_enter(mutex);
      switches = VoluntarySwitches() - before;
      sqlite3_mutex_leave(mutex);
    });
    while (!asking.load()) {
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
    while (std::chrono::steady_clock::now() < until) {
    }
    sqlite3_mutex_leave(mutex);
    waiter.join();
    if (switches > 0) ++slept;
  }
  sqlite3_mutex_free(mutex);
  pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
  EXPECT_LT(slept, kRounds / 2) << "waiters went to sleep";
}

}  // namespace
