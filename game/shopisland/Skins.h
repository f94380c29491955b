// A shop screen of the player's look: the skins shop (skin cells) or the hats shop (hat cells), with
// a preview model wearing the chosen skin and hat. Choosing a cell dresses the preview and the player
// at once and stores the choice.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class Character;
class HatCell;
class SkinCell;

/// The component stays active all scene long on a holder; `screen` is its hidden child. Which shop
/// it is follows from its cells: skin cells make the skins shop.
///
/// Developer keys (the desktop): F3 wears the next skin the player owns, F4 the next hat won, each
/// stored as a choice in the shop would be; nothing locked is ever worn.
class Skins final : public Component {
 public:
  static constexpr const char* TypeName = "Skins";
  static void Declare(Fields<Skins>& f);

  void Start() override;
  void Update() override;

  [[nodiscard]] bool IsSkinsScreen() const { return !skinCells.empty(); }
  [[nodiscard]] bool IsShown() const;
  /// The cell of index `id` on this screen can be worn now.
  [[nodiscard]] bool IsUnlocked(int id) const;
  /// Cells this screen can wear now (the free first one included).
  [[nodiscard]] int UnlockedCount() const;

  /// Opens the screen (the building's volume): the cells marked from the stored choice, the preview
  /// dressed in the stored skin and hat, the coin balance on top; the player is held meanwhile.
  void Show();
  /// Handler of the close buttons.
  void Hide();
  /// Puts on skin or hat `ID` (by the screen's kind) on the preview and the player; every cell is
  /// unmarked, for the caller to mark the chosen one.
  void ChangeSkin(int ID);
  /// Every skin cell's buttons again (after a purchase the balance changed).
  void CheckCells();

  Ref<GameObject> screen;                // the screen shown by Show
  std::vector<Ref<SkinCell>> skinCells;  // the skins screen's cells; empty on the hats screen
  std::vector<Ref<HatCell>> hatCells;    // the hats screen's cells; empty on the skins screen
  std::vector<SpriteId> icons;           // icon of cell i
  std::vector<Ref<GameObject>> skins;    // the preview's skin variants, one per skin index
  std::vector<Ref<GameObject>> hats;     // the preview's hat variants, one per hat index
  Ref<GameObject> hatRig;                // the preview's hat rig; shown again on every change
  int chosenID = 0;                      // the index worn of this screen's kind
  Ref<Character> character;              // the player, taken at start

 private:
  /// Shows exactly variant `id` of `variants`.
  static void ShowOnly(const std::vector<Ref<GameObject>>& variants, int id);
  /// The developer key: the next unlocked cell after the worn one, worn and stored.
  void WearNextUnlocked();
  /// The cell count of this screen's kind.
  [[nodiscard]] int CellCount() const;
};

}  // namespace critlets
