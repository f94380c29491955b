#include "game/analytics/GetLogs.h"

#include "engine/core/Log.h"
#include "game/analytics/StatlogEvents.h"

namespace critlets {

void GetLogs::OnEnable() {
  // The log stream has the service keys taken out before any listener sees a line.
  listener = Log::AddListener([this](const std::string& message, const std::string& trace, LogType logType) {
    output = message;
    stack = trace;
    // Found, not created: a line logged while the scene is torn down must not make a new sender.
    if (StatlogEvents* statlog = StatlogEvents::Find()) statlog->Logs(message, trace, logType);
  });
}

void GetLogs::OnDisable() {
  if (listener != 0) Log::RemoveListener(listener);
  listener = 0;
}

}  // namespace critlets
