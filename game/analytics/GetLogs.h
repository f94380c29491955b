// While enabled, forwards every log line to the analytics sender as a "logs" event.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class GetLogs final : public Component {
 public:
  static constexpr const char* TypeName = "GetLogs";

  void OnEnable() override;
  void OnDisable() override;

  std::string output;  // the last line forwarded
  std::string stack;   // its stack trace

 private:
  int listener = 0;  // log stream subscription; 0 when none
};

}  // namespace critlets
