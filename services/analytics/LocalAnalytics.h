// Analytics kept on the device: events buffered in memory and written to analytics.db when sent
// and at quit. Serves both the event and the design-event interfaces.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/EventAnalytics.h"

struct sqlite3;

namespace services {

/// Never throws: text that is not valid UTF-8 is kept with the bad bytes replaced (U+FFFD), and a
/// write that fails keeps its events for the next send.
class LocalAnalytics final : public EventAnalytics, public DesignAnalytics {
 public:
  /// Opens (or creates) the store. A damaged store is moved aside to a name of its own and started
  /// anew; one that cannot be written keeps the run's events in memory.
  explicit LocalAnalytics(const std::filesystem::path& databasePath);
  ~LocalAnalytics() override;  // writes what is buffered
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  /// The game's play clock (seconds since it started), stamped on each event beside its UTC time.
  void SetPlayClock(std::function<double()> clock) { playClock = std::move(clock); }

  void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
  void ReportPurchase(const AnalyticsParams& params) override;
  void DesignEvent(const std::string& name) override;
  /// Writes every buffered event in one transaction.
  void SendNow() override;

  [[nodiscard]] std::size_t BufferedCount() const { return buffer.size(); }
  [[nodiscard]] std::size_t WrittenCount() const { return written; }
  /// Where a damaged store was moved at open; empty when none was.
  [[nodiscard]] const std::string& MovedAsidePath() const { return movedAsidePath; }

  /// Every stored event, oldest first (for `critlets events` and tests), read without changing the
  /// file; none, with the reason in `error`, when the store cannot be read.
  [[nodiscard]] static std::optional<std::vector<AnalyticsEvent>> ReadAll(const std::filesystem::path& databasePath,
                                                                          std::string* error = nullptr);
  /// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD.
  [[nodiscard]] static std::string ValidUtf8(std::string text);

 private:
  /// The database as it stands: false when it cannot be opened (`damaged` tells whether it is the file's fault).
  bool Open(bool& damaged);
  void Push(std::string kind, std::string name, const AnalyticsParams& params);
  bool TryWrite(std::string& error);

  std::filesystem::path path;
  sqlite3* db = nullptr;
  std::function<double()> playClock;   // empty: events carry no play time
  std::vector<AnalyticsEvent> buffer;  // not yet written
  std::size_t written = 0;             // events written in this run
  std::string movedAsidePath;          // where a damaged store went
};

}  // namespace services
