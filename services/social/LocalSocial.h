// The social service kept on the device: nothing is sent; every call is recorded.
#pragma once

#include <string>
#include <vector>

#include "services/social/Social.h"

namespace services {

class LocalSocial final : public Social {
 public:
  void Initialize() override { calls.emplace_back("Initialize"); }
  void SetAdvertiserTrackingEnabled(bool enabled) override {
    calls.emplace_back(enabled ? "SetAdvertiserTrackingEnabled(true)" : "SetAdvertiserTrackingEnabled(false)");
  }

  std::vector<std::string> calls;  // every call, oldest first
};

}  // namespace services
