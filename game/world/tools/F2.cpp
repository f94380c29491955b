/*
 * Adds coinsCount coins in the frame the F2 key goes down, so holding it adds them once.
 */
#include "game/world/tools/F2.h"

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "game/ui/UIManager.h"

namespace critlets {

void F2::Declare(Fields<F2>& f) { f.Add("coinsCount", &F2::coinsCount); }

void F2::Update() {
  if (Input::GetKeyDown(Key::F2)) UIManager::Instance().GetCoins(coinsCount, coinflow::kDebugTools);
}

}  // namespace critlets
