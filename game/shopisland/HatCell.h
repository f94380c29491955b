// One hat of the hats shop: won in the hat arena (hat 0 is always free), then worn with a tap.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
}

namespace critlets {

class Skins;

class HatCell final : public Component {
 public:
  static constexpr const char* TypeName = "HatCell";
  static void Declare(Fields<HatCell>& f);

  /// Hat 0 always; another once the hat arena stored "Hat" + ID.
  [[nodiscard]] static bool IsWon(int id);

  /// Prepares the cell as its screen opens: the lock shows on a hat not won yet.
  void Init(bool chosen, int _ID, Skins* _manager, const SpriteId& sprite);
  /// Marks or unmarks the cell as worn.
  void IsChosen(bool active);
  /// Handler of a tap on the cell: wears the hat unless it is locked.
  void Choose();

  Ref<Image> outline;          // enabled while the cell is the one worn
  Ref<Image> icon;             // the hat's icon
  Ref<GameObject> checkmark;   // shown while the cell is the one worn
  Ref<GameObject> lockIcon;    // shown while the hat is not won
  int ID = 0;                  // the hat index
  Ref<Skins> manager;          // the owning screen
};

}  // namespace critlets
