#include "game/creatures/TapDamage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"

namespace critlets {

namespace {
constexpr float kTouchDepth = 6.0f;  // a touch becomes a world point this far in front of the camera
// Summed frame steps drift below 1; without the slack a flight would land a frame late.
constexpr float kLanded = 1.0f - 1e-4f;

glm::vec3 TouchToWorld(glm::vec2 touch) {
  const Camera* camera = Camera::Main();
  return camera ? camera->ScreenToWorldPoint(glm::vec3(touch, kTouchDepth)) : glm::vec3(0.0f);
}
}  // namespace

void TapDamage::Declare(Fields<TapDamage>& f) {
  f.Add("damage", &TapDamage::damage);
  f.Add("cooldown", &TapDamage::cooldown);
  f.Add("moveDuration", &TapDamage::moveDuration);
  f.Add("effect", &TapDamage::effect);
  f.Add("sound", &TapDamage::sound);
  f.Add("joystick", &TapDamage::joystick);
}

void TapDamage::Start() {
  // A tap that counts right away: the cooldown guards the next one.
  timer = cooldown;
  if (Joystick* stick = joystick.Get()) subscription = stick->touchDown.Add(*this, [this](glm::vec2 p) { Spawn(p); });
}

void TapDamage::OnDestroy() {
  if (Joystick* stick = joystick.Get()) stick->touchDown.Remove(subscription);
}

void TapDamage::Update() { timer += Time::DeltaTime(); }

void TapDamage::Spawn(glm::vec2 touch) {
  const Config& config = Config::Instance();
  if (!config.tapDamage || timer < cooldown) return;
  const EnemySpawn* spawn = GameManager::Instance().GetEnemySpawn();
  if (!spawn || !spawn->IsFight()) return;
  enemy = spawn->RandomEnemy();
  if (!enemy.Get()) return;
  if (AudioSource* tapSound = sound.Get()) {
    tapSound->SetEnabled(config.soundActive);
    // Switching a source on sounds it only the first time: every tap that counts plays it again.
    if (config.soundActive) tapSound->Play();
  }
  timer = 0;
  GameObject* fx = Instantiate(effect, &GetTransform());
  if (!fx) return;
  fx->SetActive(true);
  fx->GetTransform().SetPosition(TouchToWorld(touch));
  StartRoutine(MoveTo(fx));
}

Routine TapDamage::MoveTo(Ref<GameObject> fx) {
  GameObject* body = fx.Get();
  if (!body) co_return;
  const glm::vec3 start = body->GetTransform().GetPosition();
  float t = 0;
  const float h = Random::Range(1.0f, 2.0f);
  const float w = Random::Range(-1.0f, 1.0f);
  for (;;) {
    body = fx.Get();
    if (!body) co_return;
    Enemy* aim = enemy.Get();
    if (t >= kLanded || !aim) {
      Destroy(*body, 1.0f);
      if (aim) aim->GetDamage(damage);
      co_return;
    }
    t += Time::DeltaTime() / moveDuration;
    const float a = std::min(t, 1.0f);
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float arc = 1 - 4 * (a - 0.5f) * (a - 0.5f);
    const glm::vec3 end = aim->GetTransform().GetPosition() + glm::vec3(0, kAboveEnemy, 0);
    body->GetTransform().SetPosition(start + (end - start) * c + glm::vec3(w * arc, h * arc, 0));
    co_await NextFrame();
  }
}

}  // namespace critlets
