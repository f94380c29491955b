// A small countdown label on an egg: seconds with one decimal, then "Ready!".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Text;
}

namespace critlets {

class EggIcon final : public Component {
 public:
  static constexpr const char* TypeName = "EggIcon";
  static void Declare(Fields<EggIcon>& f);

  /// One decimal with a point, whatever the device's language.
  [[nodiscard]] static std::string Format(float time);
  void Timer(float time);
  void Ready();
  void Hide();

  Ref<Text> timer;
};

}  // namespace critlets
