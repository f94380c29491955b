// The arena HUD: both HP bars and, at each of the player's turns, the timing scale: an arrow swings
// to and fro over three zones of x3, x2 and x1, and the zone it stands over when the player taps gives
// the multiplier of the player's attack. Which zone carries which multiplier changes every turn.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace critlets {

class ArenaMenu final : public Component {
 public:
  static constexpr const char* TypeName = "ArenaMenu";
  static constexpr int kZones = 3;                  // left, centre, right
  static constexpr float kReadDelay = 0.5f;         // seconds from the tap to reading the zone
  static constexpr float kHalfRot = 8;              // degrees the arrow leans over an inner leg
  static constexpr float kRot = 16;                 // and over an outer leg
  // The arrow's path in interface units: centre, the half marks and the ends. Zone 1 lies between the
  // half marks, zones 0 and 2 beyond them.
  static constexpr glm::vec2 kStartPos{0, -30};
  static constexpr glm::vec2 kLeftHalfPos{-45, -33};
  static constexpr glm::vec2 kLeftPos{-135, -55};
  static constexpr glm::vec2 kRightHalfPos{45, -33};
  static constexpr glm::vec2 kRightPos{135, -55};
  static void Declare(Fields<ArenaMenu>& f);

  /// Taps: with `editor` the primary mouse button, and touches in any case.
  void Update() override;

  /// The multiplier of a kind: 0 is x3, 1 is x2, 2 (and anything else) x1.
  [[nodiscard]] static float Multiplier(int kind);
  /// Whether the pointer is over any interface element: such a tap does not stop the arrow.
  [[nodiscard]] static bool IsPointerOverUIObject(glm::vec2 pointer);
  [[nodiscard]] bool IsSwinging() const { return swinging; }

  /// Shows the scale for one turn with a new arrangement and sets the arrow going.
  void ShowAttackScale();
  void PlayerFill(int hp, int fullHP);
  void EnemyFill(int hp, int fullHP);
  /// The player's tap: the arrow stops, and half a second later its zone's multiplier goes to the arena.
  void Attack();

  Ref<RectTransform> attackArrowPos;        // the swinging arrow
  Ref<GameObject> attackScale;              // the timing scale, shown during the player's choice
  Ref<Image> playerFill;                    // HP bar of the player's copy
  Ref<Image> enemyFill;                     // HP bar of the opponent's copy
  std::vector<Ref<Image>> attackScaleParts; // the three zones: left, centre, right
  std::vector<Ref<Text>> symbolTexts;       // the label over each zone
  std::vector<Color> colors;                // colour per multiplier kind
  std::vector<std::string> sybmols;         // label per multiplier kind
  std::vector<int> multiplierZones;         // the kind of each zone this turn
  int arrowZone = 1;                        // the zone the arrow is in: 0 left, 1 centre, 2 right
  bool editor = false;                      // the mouse taps too (desktop)
  bool attack = false;                      // tapped this turn: further taps do nothing
  int random = 0;                           // the rotation of kinds over zones; changes every turn

 private:
  void MouseAttack();
  void TouchAttack();
  Routine MoveArrow();
  Routine Move(glm::vec2 start, glm::vec2 end, float zRot, float speed);
  Routine StopAttack();

  bool swinging = false;                    // the arrow routine runs
};

}  // namespace critlets
