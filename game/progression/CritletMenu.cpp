#include "game/progression/CritletMenu.h"

namespace critlets {

void CritletMenu::Upgrade(int price) { (void)price; }

void CritletMenu::SetInfo(int index, const std::string& critletName, int level, int fullHp, int damage, int cost,
                          Critlet* critlet) {
  (void)index, (void)critletName, (void)level, (void)fullHp, (void)damage, (void)cost, (void)critlet;
}

}  // namespace critlets
