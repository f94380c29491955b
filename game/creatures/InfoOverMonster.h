// The panel floating over a creature in the field: a level badge and an HP bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace critlets {

class InfoOverMonster final : public Component {
 public:
  static constexpr const char* TypeName = "InfoOverMonster";
  static void Declare(Fields<InfoOverMonster>& f);

  void SetInfo(int _fullHp, int hp, int level);
  void LevelOver(int level);
  /// hp of fullHp, drawn from 23 % (an empty bar still shows its start) and limited to 0..1.
  void BarOver(int hp);
  /// The HP bar shows (in a fight) and the badge moves aside for it.
  void Show();
  void Hide();
  /// Enemy red for the bar and the badge.
  void Recolor();

  Ref<GameObject> hpImage;        // the HP bar group
  Ref<Image> fillHp;              // the bar's fill
  Ref<RectTransform> levelImage;  // the level badge
  Ref<Text> levelNumber;          // its label
  int fullHp = 0;                 // HP of a full bar
};

}  // namespace critlets
