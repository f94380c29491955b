#include "game/progression/ShowCritletMenu.h"

namespace critlets {

void ShowCritletMenu::ShowEvolution(CritletConfig* critlet, int nextEvoIndex) { (void)critlet, (void)nextEvoIndex; }
void ShowCritletMenu::ShowNewCritlet(CritletConfig* critlet, bool collection) { (void)critlet, (void)collection; }
void ShowCritletMenu::ShowDuplicate(CritletConfig* critlet, int coins) { (void)critlet, (void)coins; }

}  // namespace critlets
