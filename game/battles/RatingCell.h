// One row of the league table: a place, a flag and a nickname.
#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class RatingCell final : public Component {
 public:
  static constexpr const char* TypeName = "RatingCell";
  static void Declare(Fields<RatingCell>& f);

  /// "#" followed by the place.
  [[nodiscard]] static std::string PlaceText(int top) { return "#" + std::to_string(top); }

  void SetNumber(int top);
  void SetCell(int top, const SpriteId& sprite, const std::string& name);

  Ref<Text> number;    // the place
  Ref<Image> flag;     // the rival's flag
  Ref<Text> cellName;  // the rival's nickname
};

}  // namespace critlets
