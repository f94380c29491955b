// One cell of the collection screen: a species cell (owned in colour with its level and stars, else a
// black silhouette), a team slot cell (a team member, an open empty slot, a locked slot or a slot that
// a video can open), the cell of the species being swapped in, or a model cell of the league table.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class CritletCell final : public Component {
 public:
  static constexpr const char* TypeName = "CritletCell";
  static void Declare(Fields<CritletCell>& f);

  static constexpr float kPictureScale = 0.6f;       // an evolving species' picture
  static constexpr float kSingleFormScale = 0.7f;    // a one-form species' picture, and a common silhouette
  static constexpr float kLeagueBlackScale = 0.9f;   // a league or diamond silhouette
  static constexpr float kModelScale = 60;           // a league-table model against the interface's units

  /// An owned species at a level, in a species cell (`active` false) or a team slot cell (true).
  void Init(int level, int _index, int critletIndex, bool active);
  /// The species' full-body picture for a level, with its stars: form 0, 1 or 2 as the level gives.
  [[nodiscard]] SpriteId GetCritletIcon(int level, int critletIndex);
  /// Shows star object `index` only; -1 hides them all.
  void ShowStars(int index);
  /// The black silhouette of a species not owned yet; `backActive` keeps the cell's background.
  void InitBlack(int critletIndex, bool backActive);
  /// An owned species' cell: no cover, no question mark, background and level shown.
  void Show();
  /// An open team slot with nobody in it.
  void Empty(int _index);
  /// A closed team slot: "owned/needed".
  void Locked(int opened, int all);
  /// A closed team slot that a video can open now.
  void NewSlot();
  /// Handler of the open-slot offer: the "slots_collection" video.
  void RVButton();
  /// Handler of the cell: picks the species, or the team slot to put the picked species in.
  void ChooseCritlet();
  void ArrowActive(bool active);
  /// The normal look.
  void NonActive();
  /// The highlighted look: a team member, or a slot to swap into.
  void Active();
  /// A turning model of the species' first form instead of a picture (the league table).
  void ShowInRating(int critletIndex);
  static void ScaleCritlet(GameObject& critlet, int _index, float addScale);

  Ref<Image> back;                      // the cell's background
  Ref<Text> levelText;                  // "level " + level
  Ref<Text> lockedText;                 // owned "/" needed, of a closed slot
  Ref<GameObject> hidden;               // cover of a species not seen yet
  Ref<GameObject> locked;               // lock of a closed slot
  Ref<GameObject> available;            // mark of an open empty slot
  Ref<GameObject> newSlot;              // the offer of a slot a video opens now
  Ref<Image> critletIcon;               // the full-body picture
  std::vector<SpriteId> buttonSprites;  // 0: normal; 1: highlighted
  std::vector<Ref<GameObject>> stars;   // one, two and three stars; at most one shows
  Ref<GameObject> questionIcon;         // the question mark of a species not owned
  Ref<GameObject> arrow;                // the team-change tutorial's arrow
  int index = 0;                        // slot (team slot cells) or species (species cells)
  Ref<Image> image;                     // the cell's own button image, looked up when first needed
  Ref<GameObject> critlet;              // a model shown in the cell (league table)
  bool interactable = false;            // taps are taken
  bool activeCritlet = false;           // a team slot cell: a tap picks the slot

 private:
  [[nodiscard]] Image* ButtonImage();
  void SetPicture(const SpriteId& sprite, const Color& tint, float scale);
  void RemoveModel();
};

}  // namespace critlets
