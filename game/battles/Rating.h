// The league table shown after a won coach duel: the player climbs a random number of places past
// generated rivals, whose rows slide down past the player's row in the middle. First place finishes
// the league, with confetti and the league's reward Critlet; the next league starts next time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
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

class CritletCell;
class RatingCell;

/// Stored per league i: "NewPlayerTop" + i, 0 = not entered, 1 = finished, 2 or more = the place.
/// Rivals are never stored: their nicknames and flags are drawn afresh whenever the table is built.
class Rating final : public Component {
 public:
  static constexpr const char* TypeName = "Rating";
  static constexpr int kRows = 8;                 // rival rows, bottom to top; the player's is between 3 and 4
  static constexpr float kRowStep = 75;           // interface units between rows
  static constexpr int kRewardSpecies = 18;       // league i rewards species i + 18
  static constexpr float kStartSpeed = 0.05f;     // seconds of one overtaking step at the ends of a climb
  static constexpr float kFastestSpeed = 0.01f;   // and in its middle
  static constexpr float kSpeedStep = 0.005f;     // change per step in the first and last quarter
  static constexpr float kBuildPause = 0.5f;      // seconds between building the table and the climb
  static constexpr float kScaleTime = 0.3f;       // seconds the player's row grows or shrinks
  static void Declare(Fields<Rating>& f);

  /// Where rival row k stands when the table is at rest.
  [[nodiscard]] static float RowY(int k);
  /// The place a rival row k shows next to the player at `playerTop`: 4 below to 4 above.
  [[nodiscard]] static int RowPlace(int k, int playerTop);
  [[nodiscard]] bool RatingActive() const { return ratingActive; }

  /// Opens the climb; the arena waits until the continue button closes the table. Ignored while open.
  void StartMove();
  /// The continue button: the table closes.
  void Next();
  /// Builds the table for the current league; false (and the table closes) when every league is finished.
  bool Data();
  /// Fills the player's row and the rival rows, hiding rows at place 0 or above first place.
  void SetCells();
  /// After a step: the bottom row goes to the top with a new rival four places above the player.
  void SwapCells();

  Ref<Text> leagueName;                     // the current league's name
  Ref<CritletCell> critletCell;             // the model of the league's reward species
  Ref<RatingCell> playerCell;               // the player's row
  std::vector<Ref<RatingCell>> cells;       // the rival rows, bottom to top
  std::vector<SpriteId> flags;              // rival flags to draw from
  Ref<GameObject> button;                   // the continue button, shown when the climb is over
  std::vector<Ref<GameObject>> confetti;    // shown when a league is finished
  Ref<Image> ratingTop;                     // the header, coloured per league
  std::vector<Color> ratingTopColors;       // header colour per league
  int playerTop = 0;                        // the player's place shown
  std::vector<std::string> nickNames;       // the rival nicknames
  float moveSpeed = kStartSpeed;            // seconds of one overtaking step
  std::vector<Ref<RectTransform>> rectTransforms;  // the rectangle of each row of `cells`
  bool ratingActive = false;                // the table is open
  bool confettiReady = false;               // this climb finishes the league
  int rewardIndex = 0;                      // the current league

 private:
  Routine StartMoveCor();
  Routine RatingMove();
  Routine MoveCells();
  Routine Move(Ref<RectTransform> cell, float endY);
  Routine Scale(float _start, float _end);
  void FillRow(int k, int place);

  std::vector<RoutineHandle> rowMoves;      // the row slides of the step in progress
};

}  // namespace critlets
