// Parameters of an analytics event: an ordered list of keys with int, string, bool or double values.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace services {

using AnalyticsValue = std::variant<int, std::string, bool, double>;
/// Kept in the order the parameters were added; that order reaches the service.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace services
