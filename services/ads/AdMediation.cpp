/*
 * Formats advert data as single lines of text, putting the strings in unchanged.
 */
#include "services/ads/AdMediation.h"

#include <cstdio>

namespace services {

std::string ToString(const AdInfo& info) {
  char revenue[32];
  // Six decimals keep small sums visible: 0.0005 becomes "0.000500", and the unknown value -1
  // becomes "-1.000000". snprintf cuts off whatever exceeds the buffer.
  std::snprintf(revenue, sizeof revenue, "%.6f", info.revenue);
  return "[AdInfo adUnitIdentifier: " + info.adUnitIdentifier + ", format: " + info.format +
         ", networkName: " + info.networkName + ", placement: " + info.placement + ", revenue: " + revenue + "]";
}

std::string ToString(const AdError& error) {
  return "[ErrorInfo code: " + std::to_string(error.code) + ", message: " + error.message + "]";
}

std::string ToString(const AdReward& reward) {
  return "[Reward label: " + reward.label + ", amount: " + std::to_string(reward.amount) + "]";
}

}  // namespace services
