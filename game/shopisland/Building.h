// A shop-island building that opens from a player level: below it a closed-off look stands in its
// place, with the level it opens at.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Text;
}

namespace critlets {

class Building final : public Component {
 public:
  static constexpr const char* TypeName = "Building";
  static void Declare(Fields<Building>& f);

  /// Usable (`place`) from `needLevel` on, else closed (`border`).
  void Start() override;

  [[nodiscard]] bool IsOpen() const;

  int needLevel = 0;          // the level from which the building can be used
  Ref<Text> text;             // "lvl " + needLevel on the closed look (scene content)
  Ref<GameObject> place;      // the usable building, with its volume
  Ref<GameObject> border;     // the closed-off look
};

}  // namespace critlets
