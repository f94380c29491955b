// One Critlet species: its rarity, forms, pictures, prices and stats (a data asset per species).
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "game/core/GameNamespace.h"
#include "game/core/Rarity.h"

namespace critlets {

class CritletConfig final : public DataAsset {
 public:
  static constexpr const char* TypeName = "CritletConfig";
  static void Declare(Fields<CritletConfig>& f);

  static constexpr int kFirstEvolution = 4;    // the upgrade from this level is the first evolution (form 1)
  static constexpr int kSecondEvolution = 14;  // the upgrade from this level is the second (form 2)

  /// Species 0 to 17 and 26 to 39 evolve; the league rewards (18 to 25) and species 40 on keep one form.
  [[nodiscard]] static bool Evolves(int species);
  /// The upgrade from `level` of this species is an evolution.
  [[nodiscard]] static bool EvolvesFrom(int species, int level);
  /// Price of the next level from `level`.
  [[nodiscard]] int PriceAt(int level) const { return startLevelPrice + plusPrice * (level - 1); }

  Rarity rarity = Rarity::Common;         // background, icon and name on the species screens
  std::vector<Template> evolutions;       // forms, one or three; entry 0 is the base form
  std::vector<Template> fx;               // hit effect per form
  std::vector<SpriteId> sprites;          // icon per form
  std::vector<SpriteId> fullBodySprites;  // collection picture per form; one entry marks a single-form species
  int startLevelPrice = 0;                // coins: upgrade price at level L is startLevelPrice + plusPrice × (L − 1)
  int plusPrice = 0;                      // coins per level
  int maxLevel = 0;                       // no upgrade at or above this level
  int startDamage = 0;                    // damage at level 1
  int plusDamage = 0;                     // damage per level
  int startFullHP = 0;                    // full HP at level 1
  int plusFullHP = 0;                     // full HP per level
};

}  // namespace critlets
