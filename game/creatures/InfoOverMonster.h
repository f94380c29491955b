// The panel floating over a creature in the field: a level badge and an HP bar; over a wild Critlet
// also its name in its rarity's colour.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"
#include "game/core/Rarity.h"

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
  /// A wild Critlet's species and rarity ("Sparkit · Rare"), coloured by the rarity.
  void NameOver(const std::string& species, Rarity rarity);
  /// Stands the panel at a world position, tilted 45° toward the camera; called every frame.
  void Follow(const glm::vec3& position);

  Ref<GameObject> hpImage;        // the HP bar group
  Ref<Image> fillHp;              // the bar's fill
  Ref<RectTransform> levelImage;  // the level badge
  Ref<Text> levelNumber;          // its label
  Ref<Text> nameText;             // wild Critlets: species and rarity; none on other panels
  int fullHp = 0;                 // HP of a full bar

 private:
  // The tilt is set again only when it would come out different: under another turn of the
  // parent, or after something else turned the panel.
  bool tilted = false;            // the tilt was set
  glm::quat tiltParent{1, 0, 0, 0};  // the parent's world turn then
  glm::quat tiltLocal{1, 0, 0, 0};   // and the local turn it gave
  // The last placement, kept while the parent stays where it was (see Transform::ChangeCount).
  bool placed = false;                       // a position was set
  glm::vec3 placedAt{0.0f};                  // the world position asked for
  glm::vec3 placedLocal{0.0f};               // the local position it gave
  const Transform* placedParent = nullptr;   // under this parent
  uint64_t placedParentMoves = 0;            // Transform::ParentChanges() then
  uint32_t placedParentChanges = 0;          // the parent's change count after reading it
};

}  // namespace critlets
