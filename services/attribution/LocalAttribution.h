// Attribution kept on the device: nothing is sent; every call is counted so runs and tests can see
// what the game asked for. The key is kept in memory only, never written or logged.
#pragma once

#include <string>
#include <vector>

#include "services/attribution/Attribution.h"

namespace services {

class LocalAttribution final : public Attribution {
 public:
  void Initialize(const std::string& key, const std::string& id) override {
    calls.emplace_back("Initialize");
    devKey = key;
    appId = id;
  }
  void Start() override { calls.emplace_back("Start"); }

  std::vector<std::string> calls;  // call names, oldest first (values left out)
  std::string devKey;              // the last key handed over
  std::string appId;               // the last store identifier handed over
};

}  // namespace services
