// The attribution service: tells which campaign brought the player, once it is started.
#pragma once

#include <string>

namespace services {

class Attribution {
 public:
  virtual ~Attribution() = default;
  /// `devKey` is the service's developer key, `appId` the game's numeric store identifier.
  virtual void Initialize(const std::string& devKey, const std::string& appId) = 0;
  virtual void Start() = 0;
};

}  // namespace services
