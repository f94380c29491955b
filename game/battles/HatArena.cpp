/*
 * Runs an arena where a random Critlet waits and wins add up to hats. Start restores the progress
 * from the settings and either shows the level as done or spawns the opponent. StartFight moves
 * the camera and hands over to the arena, whose HatArenaEnd event leads back through EndFight and
 * CameraBack. GetReward books the win: canFigth and the stored level allow one win per level,
 * needWin wins make a hat, and once all hats are won a win pays coins instead.
 */
#include "game/battles/HatArena.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battles/Arena.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/ui/UIManager.h"
#include "game/world/CameraFollow.h"
#include "game/world/CoinLedger.h"
#include "game/world/Character.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  // An unset reference is skipped, and SetActive is called only when the state really changes.
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void HatArena::Declare(Fields<HatArena>& f) {
  f.Add("startWin", &HatArena::startWin);
  f.Add("plusWin", &HatArena::plusWin);
  f.Add("coins", &HatArena::coins);
  f.Add("startLevel", &HatArena::startLevel);
  f.Add("bubbles", &HatArena::bubbles);
  f.Add("levelBubble", &HatArena::levelBubble);
  f.Add("hatSprites", &HatArena::hatSprites);
  f.Add("allWonSprite", &HatArena::allWonSprite);
  f.Add("hatIcons", &HatArena::hatIcons);
  f.Add("levelText", &HatArena::levelText);
}

void HatArena::Start() {
  GameManager& game = GameManager::Instance();
  if (const Character* character = game.GetCharacter()) player = &character->GetTransform();
  critletConfigs = Config::Instance().critletConfigs;
  // EndFight sorts out by the fighting flag which ends concern this arena.
  if (Arena* arena = Arena::Find()) arena->HatArenaEnd.Add(*this, [this](bool win) { EndFight(win); });
  const SettingsStore& settings = SettingsStore::Current();
  level = settings.GetInt(keys::kCompleteLevel);
  hatID = std::max(0, settings.GetInt(keys::kActiveHat));
  currentWin = std::max(0, settings.GetInt(keys::kHatWin));
  // Each hat costs more wins than the last: with startWin 3 and plusWin 2, the first takes 3 and
  // the third 3 + 2 × 2 = 7.
  needWin = startWin + plusWin * hatID;
  // Reads hatID, so it must follow the lines that restore it. From here on a single win is enough
  // for the coins.
  if (AllHatsWon()) {
    needWin = 1;
    ActiveBubble(kAllHatsBubble);
  }
  // This level's win is already booked. The done bubble replaces the one set just above, and the
  // return leaves the arena without an opponent.
  if (level == game.level) {
    ActiveBubble(kDoneBubble);
    SetShown(levelBubble, false);
    return;
  }
  canFigth = true;
  // Once every hat is won there is no next one to show: the coins a win pays take its place.
  const SpriteId& next = hatID < static_cast<int>(hatSprites.size()) ? hatSprites[static_cast<std::size_t>(hatID)]
                                                                      : allWonSprite;
  for (const Ref<Image>& icon : hatIcons) {
    if (Image* picture = icon.Get()) picture->SetSprite(next);
  }
  Spawn();
  Slider();
}

void HatArena::Update() {
  Critlet* waiting = enemy.Get();
  const Transform* target = player.Get();
  if (!waiting || !target) return;
  glm::vec3 towards = target->GetPosition() - waiting->GetTransform().GetPosition();
  // The height difference is dropped so the Critlet turns without tilting. If nothing is left,
  // there is no direction to face and the rotation stays.
  towards.y = 0;
  if (towards.x != 0 || towards.z != 0) waiting->GetTransform().SetRotation(math::LookRotation(towards));
}

Critlet* HatArena::GetEnemy() const { return enemy.Get(); }

bool HatArena::AllHatsWon() const {
  const int hats = static_cast<int>(hatSprites.size());
  // Hat keys count from 1, so Hat(hats) is the last hat's key. Either sign is enough: the counter
  // has reached the end or the last hat is stored. With no sprites at all the answer is true.
  return hatID >= hats || SettingsStore::Current().GetInt(keys::Hat(hats)) != 0;
}

void HatArena::Spawn() {
  if (critletConfigs.empty()) return;
  const CritletConfig* species =
      critletConfigs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(critletConfigs.size())))].Get();
  // Leaves enemy empty, and StartFight then refuses to begin.
  if (!species || species->evolutions.empty()) return;
  GameObject* copy = Instantiate(species->evolutions.front(), GetTransform().GetPosition(), GetTransform().GetRotation(),
                                 &GetTransform());
  enemy = copy ? copy->GetComponent<Critlet>() : nullptr;
  // The opponent grows with the wins towards the current hat: startLevel 5 and 2 wins give 7. A
  // won hat resets the count, so the next opponent is back at 5.
  enemyLevel = startLevel + std::max(0, SettingsStore::Current().GetInt(keys::kHatWin));
  if (Critlet* waiting = enemy.Get()) {
    waiting->ArenaUpgrade(enemyLevel, false, true);
    waiting->Target(nullptr, false);
  }
  if (Text* label = levelText.Get()) label->SetText("lvl\n" + std::to_string(enemyLevel));
}

void HatArena::Slider() {
  // The progress is drawn on the second icon, so both must be there.
  if (hatIcons.size() < 2) return;
  // The test avoids a division by zero. With 2 of 5 wins the icon is filled to 0.4.
  const float progress = needWin > 0 ? std::min(static_cast<float>(currentWin) / static_cast<float>(needWin), 1.0f) : 0;
  if (Image* icon = hatIcons[1].Get()) icon->SetFillAmount(progress);
}

void HatArena::ActiveBubble(int ID) {
  // At most one bubble is left showing, and an ID outside the list hides them all.
  for (std::size_t i = 0; i < bubbles.size(); ++i) SetShown(bubbles[i], static_cast<int>(i) == ID);
}

void HatArena::StartFight() {
  if (!canFigth) {
    ActiveBubble(kDoneBubble);
    return;
  }
  const Arena* arena = Arena::Find();
  // One duel at a time, with someone to send and someone to fight.
  if (fighting || !arena || arena->IsArenaNow() || !enemy.Get() || Arena::LiveTeam().empty()) return;
  // Set before the routine starts: it turns away a second call during the camera move and marks
  // the coming result as this arena's own.
  fighting = true;
  StartRoutine(StartFightCor());
}

Routine HatArena::StartFightCor() {
  UIManager& hud = UIManager::Instance();
  // Held like a coach's duel: the keys must not walk the player off while the arena is on screen.
  hud.ScreenInfoActive(false);
  if (Character* character = GameManager::Instance().GetCharacter()) {
    // Undone by MovePlayer in EndFight.
    character->StopPlayer();
    cameraFollow = character->GetCameraFollow();
  }
  StartRoutine(hud.WhiteBack(0, 1));
  co_await Arena::Instance().LeaveField(cameraFollow);
  // No coach is passed, so the result comes back through HatArenaEnd rather than a coach's
  // ArenaComplete.
  if (Critlet* waiting = enemy.Get()) Arena::Instance().StartArena(*waiting, enemyLevel, nullptr);
}

void HatArena::EndFight(bool win) {
  if (!fighting) return;
  UIManager& hud = UIManager::Instance();
  hud.ScreenInfoActive(true);
  if (Character* character = GameManager::Instance().GetCharacter()) character->MovePlayer();
  StartRoutine(hud.WhiteBack(1, 0));
  StartRoutine(CameraBack(win));
}

Routine HatArena::CameraBack(bool win) {
  // Booked before the camera moves, so the win is already stored if the game closes on the way
  // back.
  if (win) GetReward();
  co_await Arena::Instance().ReturnToField(cameraFollow);
  // Cleared only once the field is back, which keeps a new duel from starting during the move.
  fighting = false;
}

void HatArena::GetReward() {
  // One win per level: a second booking of the same duel finds the arena closed.
  if (!canFigth) return;
  if (Critlet* waiting = enemy.Get()) Destroy(waiting->GetGameObject());
  SetShown(levelBubble, false);
  canFigth = false;
  SettingsStore& settings = SettingsStore::Current();
  GameManager& game = GameManager::Instance();
  level = game.level;
  // Asked before the counters change: the win that earns the last hat still takes the path below,
  // and coins begin with the next win.
  if (AllHatsWon()) {
    settings.SetInt(keys::kCompleteLevel, level);
    ActiveBubble(kDoneBubble);
    if (coins > 0) game.CreateCoinsSpawner(GetTransform().GetPosition(), 0, coins, coinflow::kHatArena);
    return;
  }
  ++currentWin;
  // With needWin 3 and 2 wins stored, this win makes 3: the count returns to 0 and hatID goes up
  // by one.
  const bool hatWon = currentWin >= needWin;
  if (hatWon) {
    currentWin = 0;
    ++hatID;
  }
  // The win and the level it was won in go together: a kill between them neither loses the win nor
  // lets the level be won again.
  settings.Transaction([&] {
    settings.SetInt(keys::kCompleteLevel, level);
    settings.SetInt(keys::kHatWin, currentWin);
    if (hatWon) {
      settings.SetInt(keys::kActiveHat, hatID);
      // hatID has already been raised, so the first hat is stored as Hat(1), the numbering
      // AllHatsWon relies on.
      settings.SetInt(keys::Hat(hatID), 1);
    }
  });
  // After a won hat the icon is not redrawn, as the count is back at 0 and it would turn empty.
  if (hatWon) {
    ActiveBubble(kWonBubble);
  } else {
    Slider();
  }
}

}  // namespace critlets
