/*
 * Runs a coach from its spawn to its defeat through a chain of routines and three flags. Update
 * polls the player's distance; StartFight holds the player, moves the camera and hands the coach's
 * Critlet to the arena, which reports back through ArenaComplete. CameraBack then restores the
 * field, and NextCoachStep branches to Death or to Timer. The flag start blocks offers during a
 * duel, timer stops the polling during the rematch wait, and fightButton remembers whether this
 * coach has switched the shared button on.
 */
#include "game/battles/Coach.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/StatlogEvents.h"
#include "game/battles/Arena.h"
#include "game/battles/Nicknames.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/ParticleManager.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/ui/EggIcon.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPath.h"
#include "game/world/CameraFollow.h"
#include "game/world/Character.h"
#include "game/world/Island.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "game/core/ContentLimits.h"

namespace critlets {

namespace {
const glm::vec3 kCritletOffset{1.5f, 0, 0};  // beside the coach, in its own space
}  // namespace

void Coach::Declare(Fields<Coach>& f) {
  f.Add("flag", &Coach::flag);
  f.Add("coachName", &Coach::coachName);
  f.Add("timerText", &Coach::timerText);
  f.Add("flagSprites", &Coach::flagSprites);
  f.Add("parent", &Coach::parent);
  f.Add("portalIsland", &Coach::portalIsland);
  f.Add("critletTemplates", &Coach::critletTemplates);
  f.Add("critletLevel", &Coach::critletLevel).Range(0, limits::kLevel);
  f.Add("coins", &Coach::coins).Range(0, limits::kCoins);
}

void Coach::Awake() {
  if (Transform* under = parent.Get()) GetTransform().SetParent(under, true);
}

void Coach::Start() {
  GameManager& game = GameManager::Instance();
  if (const Character* character = game.GetCharacter()) player = &character->GetTransform();
  // Must happen before Spawn reads the level, which the delay in SpawnCritlet leaves time for.
  critletLevel += game.difficult;
  if (!critletTemplates.empty()) StartRoutine(SpawnCritlet());
  if (Text* label = timerText.Get()) label->SetText("");
  // A coach beaten earlier opens the portal island and goes. The return matters: the last line of
  // Start would hide that island again.
  if (SettingsStore::Current().GetInt(keys::kCoachDead) != 0) {
    Beaten(true);
    return;
  }
  if (UnlockingZone* zone = portalIsland.Get()) zone->GetGameObject().SetActive(false);
}

void Coach::Update() {
  // During the rematch wait no distance is tested, so neither the button nor a duel can come up.
  if (!timer) CheckPlayer();
  // Puts the Critlet back in its place in every frame, whatever has moved it since.
  if (GameObject* body = enemy.Get()) body->GetTransform().SetLocalPosition(kCritletOffset);
}

Critlet* Coach::GetCritlet() const { return critlet.Get(); }

// The last step of the countdown can overshoot: with 0.01 seconds left and a frame of 0.02 the
// rest is -0.01, which is shown as 0.
std::string Coach::CountdownText(float seconds) { return EggIcon::Format(std::max(seconds, 0.0f)); }

Routine Coach::SpawnCritlet() {
  co_await Seconds(kSpawnDelay);
  Spawn();
  FlagAndName();
}

void Coach::Spawn() {
  // Needs at least one template. Start checks that before it starts the spawn routine.
  const Template& form = critletTemplates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(critletTemplates.size())))];
  GameObject* copy = Instantiate(form, &GetTransform());
  if (!copy) return;
  enemy = copy;
  copy->GetTransform().SetLocalPosition(kCritletOffset);
  copy->GetTransform().SetRotation(math::Euler(0, 180, 0));
  critlet = copy->GetComponent<Critlet>();
  if (Critlet* own = critlet.Get()) {
    own->ArenaUpgrade(critletLevel, true, true);
    own->Target(nullptr, false);
  }
}

void Coach::FlagAndName() {
  if (Text* label = coachName.Get()) label->SetText(Nicknames::Draw(Nicknames::Load()));
  // Without any flags to draw from, the picture keeps the sprite it has.
  if (Image* picture = flag.Get(); picture && !flagSprites.empty()) {
    picture->SetSprite(flagSprites[static_cast<std::size_t>(Random::Range(0, static_cast<int>(flagSprites.size())))]);
  }
}

void Coach::CheckPlayer() {
  const Transform* target = player.Get();
  if (!target) return;
  GameManager& game = GameManager::Instance();
  const float d = math::Distance(GetTransform().GetPosition(), target->GetPosition());
  // Nothing is offered while a duel runs or a field fight keeps the team busy.
  const bool free = !start && !game.attack;
  // In range and free, a pending request starts the duel; otherwise the button is switched on,
  // once, as fightButton keeps later frames from repeating the call.
  if (d < kButtonDistance && free) {
    if (game.Fight()) {
      StartRoutine(StartFight());
    } else if (!fightButton) {
      fightButton = true;
      UIManager::Instance().FightButtonActive(true);
    }
  } else if ((d > kButtonDistance || !free) && fightButton) {
    fightButton = false;
    UIManager::Instance().FightButtonActive(false);
  }
}

Routine Coach::StartFight() {
  if (start) co_return;
  GameManager& game = GameManager::Instance();
  // The request is taken here: left set, it would start the next catchable spawn's fight by itself.
  game.Fight(false);
  UIManager& hud = UIManager::Instance();
  // Without a live team, or before the coach's own Critlet stands, there is no duel to fight.
  if (Arena::LiveTeam().empty() || !critlet.Get()) {
    fightButton = false;
    hud.FightButtonActive(false);
    StopAllRoutines();
    co_return;
  }
  // Set before the first wait, so that CheckPlayer offers nothing and a second StartFight returns
  // while the camera moves. It stays set until Timer clears it.
  start = true;
  fightButton = false;
  hud.ScreenInfoActive(false);
  // Paired with ReleasePlayer in ArenaComplete; the coach passes itself both times.
  hud.HoldPlayer(*this);
  // Started without waiting for it, so the fade and the camera move run side by side.
  StartRoutine(hud.WhiteBack(0, 1));
  co_await CameraForward();
  if (Critlet* own = critlet.Get()) Arena::Instance().StartArena(*own, critletLevel, this);
}

Routine Coach::CameraForward() {
  const Character* character = GameManager::Instance().GetCharacter();
  // Kept in a member because CameraBack needs the same follower after the duel.
  cameraFollow = character ? character->GetCameraFollow() : nullptr;
  co_await Arena::Instance().LeaveField(cameraFollow);
}

void Coach::ArenaComplete(bool win) {
  UIManager& hud = UIManager::Instance();
  // The league's reward Critlet opened its screen during the climb: that screen shows the HUD again
  // when it closes, and holds the player until then.
  const auto shown = [](const Component* screen) { return screen && screen->GetGameObject().ActiveInHierarchy(); };
  if (!shown(hud.newCritletMenu.Get()) && !shown(hud.freeCritletMenu.Get())) hud.ScreenInfoActive(true);
  hud.ReleasePlayer(*this);
  StartRoutine(hud.WhiteBack(1, 0));
  StartRoutine(CameraBack(win));
}

Routine Coach::CameraBack(bool win) {
  // The win or loss step waits for the field to be back, so the reward or the countdown does not
  // begin during the camera move.
  co_await Arena::Instance().ReturnToField(cameraFollow);
  NextCoachStep(win);
}

void Coach::NextCoachStep(bool win) {
  if (win) {
    StartRoutine(Death());
    return;
  }
  const Island* island = nullptr;
  // Climbs from the coach through its parents and stops at the nearest Island. Without one the
  // stage is reported as 1.
  for (const Transform* t = &GetTransform(); t && !island; t = t->GetParent()) island = t->GetGameObject().GetComponent<Island>();
  const int stage = island ? island->number : 1;
  if (StatlogEvents* statlog = GameManager::Instance().statlogEvents.Get()) {
    // The lost stage is closed and opened again under the same number, so the rematch is reported
    // as a new attempt.
    statlog->FinishStage(stage, "lose");
    statlog->StartStage(stage);
  }
  StartRoutine(Timer());
}

Routine Coach::Death() {
  co_await NextFrame();
  co_await Until([] { return !UIManager::Instance().UIActive(); });
  co_await Seconds(kRewardPause);
  GameManager& game = GameManager::Instance();
  const glm::vec3 at = GetTransform().GetPosition();
  // With coins 30 and difficulty 2 the coin level is 60; with difficulty 4 the product is 120 and
  // is cut to 100.
  game.CreateCoinsSpawner(at, std::min(coins * game.difficult, kRewardLevelCap), 0, coinflow::kCoaches);
  ParticleManager::Instance().PlayDeathFX(at);
  // Start hid this zone. It is shown again before Dead opens it.
  if (UnlockingZone* zone = portalIsland.Get()) zone->GetGameObject().SetActive(true);
  if (Critlet* own = critlet.Get()) own->Annihilate();
  // Comes last because it deactivates the coach's own object.
  Dead();
}

void Coach::Dead() { Beaten(false); }

void Coach::Beaten(bool atStart) {
  UIPath::Instance().BossComplete();
  if (UnlockingZone* zone = portalIsland.Get()) {
    if (UnlockingResource* slot = zone->FirstSlot()) {
      if (atStart) {
        // Opened in an earlier run: it opens as a paid zone restored from the save file does, quietly.
        slot->cost = 0;
        zone->UnlockIsland(true);
      } else {
        slot->ChangeCost(0);
      }
    }
  }
  // The button belongs to the HUD, not to the coach. Left on, it would outlast the coach, whose
  // CheckPlayer would no longer run to withdraw it.
  if (fightButton) {
    fightButton = false;
    UIManager::Instance().FightButtonActive(false);
  }
  GetGameObject().SetActive(false);
}

Routine Coach::Timer() {
  const float wait = Config::Instance().timerAfterLose;
  float elapsed = 0;
  timer = true;
  // With a wait of 10 seconds and a first frame of 0.5, the label starts at 9.5. A wait of 0 skips
  // the loop and allows the rematch at once.
  while (elapsed < wait) {
    elapsed += Time::DeltaTime();
    if (Text* label = timerText.Get()) label->SetText(CountdownText(wait - elapsed));
    co_await NextFrame();
  }
  if (Text* label = timerText.Get()) label->SetText("");
  // The flags are reset with no wait between them, so Update sees them change together and can
  // offer the fight again.
  timer = false;
  fightButton = false;
  start = false;
  // Drops a request made during the wait; otherwise CheckPlayer would start the rematch without a
  // new tap.
  GameManager::Instance().Fight(false);
}

}  // namespace critlets
