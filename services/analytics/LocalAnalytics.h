// Analytics kept on the device: events buffered in memory and written to analytics.db when sent
// and at quit. Serves both the event and the design-event interfaces.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/EventAnalytics.h"

struct sqlite3;

namespace services {

class LocalAnalytics final : public EventAnalytics, public DesignAnalytics {
 public:
  /// Opens (or creates) the store; a store that cannot be opened is moved aside and started anew.
  explicit LocalAnalytics(const std::filesystem::path& databasePath);
  ~LocalAnalytics() override;  // writes what is buffered
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void ReportEvent(const std::string& name, const AnalyticsParams& params) override;
  void ReportPurchase(const AnalyticsParams& params) override;
  void DesignEvent(const std::string& name) override;
  /// Writes every buffered event in one transaction.
  void SendNow() override;

  [[nodiscard]] std::size_t BufferedCount() const { return buffer.size(); }
  [[nodiscard]] std::size_t WrittenCount() const { return written; }

  /// Every stored event, oldest first (for `critlets events` and tests).
  [[nodiscard]] static std::vector<AnalyticsEvent> ReadAll(const std::filesystem::path& databasePath);

 private:
  bool Open();
  void Push(std::string kind, std::string name, const AnalyticsParams& params);

  std::filesystem::path path;
  sqlite3* db = nullptr;
  std::vector<AnalyticsEvent> buffer;  // not yet written
  std::size_t written = 0;             // events written in this run
};

}  // namespace services
