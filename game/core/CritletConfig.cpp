#include "game/core/CritletConfig.h"

namespace critlets {

void CritletConfig::Declare(Fields<CritletConfig>& f) {
  f.Add("rarity", &CritletConfig::rarity);
  f.Add("evolutions", &CritletConfig::evolutions);
  f.Add("fx", &CritletConfig::fx);
  f.Add("sprites", &CritletConfig::sprites);
  f.Add("fullBodySprites", &CritletConfig::fullBodySprites);
  f.Add("startLevelPrice", &CritletConfig::startLevelPrice);
  f.Add("plusPrice", &CritletConfig::plusPrice);
  f.Add("maxLevel", &CritletConfig::maxLevel);
  f.Add("startDamage", &CritletConfig::startDamage);
  f.Add("plusDamage", &CritletConfig::plusDamage);
  f.Add("startFullHP", &CritletConfig::startFullHP);
  f.Add("plusFullHP", &CritletConfig::plusFullHP);
}

bool CritletConfig::Evolves(int species) { return (species >= 0 && species <= 17) || (species >= 26 && species <= 39); }

bool CritletConfig::EvolvesFrom(int species, int level) {
  return Evolves(species) && (level == kFirstEvolution || level == kSecondEvolution);
}

}  // namespace critlets
