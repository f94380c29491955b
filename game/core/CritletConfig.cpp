/*
 * Ties the content names of a species' fields to its members, gives its prices and stats their
 * permitted ranges, and tells from species number and level which upgrades are evolutions.
 */
#include "game/core/CritletConfig.h"
#include "game/core/ContentLimits.h"

namespace critlets {

void CritletConfig::Declare(Fields<CritletConfig>& f) {
  f.Add("rarity", &CritletConfig::rarity);
  f.Add("evolutions", &CritletConfig::evolutions);
  f.Add("fx", &CritletConfig::fx);
  f.Add("sprites", &CritletConfig::sprites);
  f.Add("fullBodySprites", &CritletConfig::fullBodySprites);
  f.Add("startLevelPrice", &CritletConfig::startLevelPrice).Range(0, limits::kCoins);
  f.Add("plusPrice", &CritletConfig::plusPrice).Range(0, limits::kCoins);
  f.Add("maxLevel", &CritletConfig::maxLevel).Range(1, limits::kLevel);
  f.Add("startDamage", &CritletConfig::startDamage).Range(0, limits::kDamage);
  f.Add("plusDamage", &CritletConfig::plusDamage).Range(0, limits::kDamage);
  f.Add("startFullHP", &CritletConfig::startFullHP).Range(1, limits::kHP);
  f.Add("plusFullHP", &CritletConfig::plusFullHP).Range(0, limits::kHP);
}

bool CritletConfig::Evolves(int species) { return (species >= 0 && species <= 17) || (species >= 26 && species <= 39); }

// `level` is the level before the upgrade. Species 3 gives true at levels 4 and 14 and false at 5;
// species 20 gives false at both 4 and 14.
bool CritletConfig::EvolvesFrom(int species, int level) {
  return Evolves(species) && (level == kFirstEvolution || level == kSecondEvolution);
}

}  // namespace critlets
