#include "game/world/CoinsSpawner.h"

#include <algorithm>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinMath.h"
#include "game/world/PlayerResource.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

void CoinsSpawner::Declare(Fields<CoinsSpawner>& f) {
  f.Add("coinTemplate", &CoinsSpawner::coinTemplate);
  f.Add("giveSoundTemplate", &CoinsSpawner::giveSoundTemplate);
  f.Add("getSoundStartTemplate", &CoinsSpawner::getSoundStartTemplate);
  f.Add("getSoundEndTemplate", &CoinsSpawner::getSoundEndTemplate);
  f.Add("speed", &CoinsSpawner::speed);
  f.Add("limit", &CoinsSpawner::limit);
}

namespace {
constexpr float kStepSeconds = 0.05f;     // between two batches of coins springing out
constexpr float kWaitBeforeFlight = 1.2f;  // coins rest this long before flying to the player
constexpr int kMaxLossCoins = 70;          // the loss fountain shows at most this many
constexpr float kArrivalDistance = 0.25f;
constexpr float kEndSoundSeconds = 2.0f;
const glm::vec3 kPlayerChest{0, 1, 0};
}  // namespace

void CoinsSpawner::OnDestroy() {
  if (credited < amount && promised) Credit(amount - credited);
}

void CoinsSpawner::Spawn(int count, std::string_view from, int bonus) {
  amount = std::max(0, count);
  flow = from;
  doubled = std::clamp(bonus, 0, amount);
  credited = 0;
  if (const UIManager* hud = UIManager::Find()) wallet = hud->coins;
  PlayerResource* balance = wallet.Get();
  promised = balance != nullptr;
  if (balance) balance->CoinsOnTheWay(amount);
  StartRoutine(SpawnCor(amount));
}

void CoinsSpawner::Credit(int landed) {
  // The burst's own coins land first in the books, the bonus's extra after them.
  const int own = amount - doubled;
  const int ownLanded = std::clamp(own - credited, 0, landed);
  credited = CoinMath::Add(credited, landed);
  PlayerResource* balance = wallet.Get();
  if (balance) balance->CoinsOnTheWay(-landed);
  UIManager* hud = UIManager::Find();
  PlayerResource* shown = hud ? hud->coins.Get() : nullptr;
  if (shown && (shown == balance || !promised)) {
    hud->GetCoins(ownLanded, flow);
    if (landed > ownLanded) hud->GetCoins(landed - ownLanded, coinflow::kDoubled);
    return;
  }
  // The scene is being left: the counter (or what is left of it) already stored these coins as on
  // the way, and the books still name where they came from.
  if (!promised) return;
  if (balance) balance->GetCoins(landed);
  CoinLedger::Book(flow, ownLanded);
  CoinLedger::Book(coinflow::kDoubled, landed - ownLanded);
}

GameObject* CoinsSpawner::HudSound(const Template& sound) {
  if (!Config::Instance().soundActive) return nullptr;
  return Instantiate(sound, &UIManager::Instance().GetTransform());
}

GameObject* CoinsSpawner::Eject(const glm::vec3& at, float minUp, float maxUp) {
  const GameObject* original = coinTemplate.Get();
  if (!original) return nullptr;
  GameObject& coin = Instantiate(*original, at, original->GetTransform().GetRotation());
  if (Rigidbody* body = coin.GetComponent<Rigidbody>()) {
    body->AddForce({Random::Range(-2.0f, 2.0f), Random::Range(minUp, maxUp), Random::Range(-2.0f, 2.0f)},
                   ForceMode::VelocityChange);
  }
  coins.emplace_back(&coin);
  StartRoutine(Rotate(Ref<GameObject>(&coin)));
  return &coin;
}

Routine CoinsSpawner::SpawnCor(int count) {
  if (const Character* player = GameManager::Instance().GetCharacter()) target = &player->GetTransform();
  coinsLimit = std::min(limit, count);
  const int batch = coinsLimit / 10 + 1;
  getSound = HudSound(getSoundStartTemplate);
  const glm::vec3 origin = GetTransform().GetPosition();
  // The steps run to the amount, not to the coins shown, so a big amount takes its time.
  // 64-bit steps: an amount near the 32-bit limit must not wrap round.
  for (int64_t i = 0; i < count; i += batch) {
    for (int64_t k = i; k < i + batch && k < coinsLimit; ++k) Eject(origin, 8.0f, 10.0f);
    co_await Seconds(kStepSeconds);
  }
  co_await Seconds(kWaitBeforeFlight);
  Destroy(getSound);  // the start sound; no coin has arrived yet
  for (const Ref<GameObject>& coin : coins) StartRoutine(FollowPlayer(coin));
  co_await Until([this] { return coinMoved >= coinsLimit; });
  if (limit < count) Credit(count - limit);
  Destroy(GetGameObject());
}

Routine CoinsSpawner::Rotate(Ref<GameObject> coin) {
  // The frame time rarely changes: its turn is kept.
  float lastTime = std::numeric_limits<float>::quiet_NaN();
  glm::quat turn{1, 0, 0, 0};
  while (GameObject* body = coin.Get()) {
    Transform& t = body->GetTransform();
    if (const float time = Time::DeltaTime(); time != lastTime) {
      lastTime = time;
      turn = math::AngleAxis(-360.0f * time, glm::vec3(0, 1, 0));
    }
    t.SetRotation(math::Multiply(turn, t.GetRotation()));
    co_await NextFrame();
  }
}

Routine CoinsSpawner::FollowPlayer(Ref<GameObject> coin) {
  if (GameObject* body = coin.Get()) {
    if (Rigidbody* physics = body->GetComponent<Rigidbody>()) physics->isKinematic = true;
  }
  for (;;) {
    GameObject* body = coin.Get();
    if (!body) co_return;
    const Transform* goal = target.Get();
    // Without a player the coin has nowhere to go: it counts where it is.
    const glm::vec3 aim = goal ? goal->GetPosition() + kPlayerChest : body->GetTransform().GetPosition();
    Transform& t = body->GetTransform();
    if (math::Distance(t.GetPosition(), aim) <= kArrivalDistance) break;
    t.SetPosition(math::MoveTowards(t.GetPosition(), aim, speed * Time::DeltaTime()));
    co_await NextFrame();
  }
  if (coinMoved == 0) {
    getSound = HudSound(getSoundEndTemplate);
    Destroy(getSound, kEndSoundSeconds);  // a one-shot that outlives the burst, then goes
  }
  Destroy(coin);
  ++coinMoved;
  Credit(1);
}

void CoinsSpawner::LoseRes() {
  UIManager& hud = UIManager::Instance();
  // A share of a debt is no loss: a balance below 0 keeps what it is.
  const int lost = std::max(0, CoinMath::Truncate(static_cast<double>(AdsConfig::Instance().coinsLostPercent *
                                                                      static_cast<float>(hud.GetCoins()))));
  hud.GetCoins(-lost, coinflow::kDefeats);
  StartRoutine(SpawnCoinsForLose(std::min(lost, kMaxLossCoins)));
}

Routine CoinsSpawner::SpawnCoinsForLose(int count) {
  const int batch = count / 10 + 1;
  const glm::vec3 origin = GetTransform().GetPosition() + glm::vec3(0, 1, 0);
  for (int64_t i = 0; i < count; i += batch) {
    for (int64_t k = i; k < i + batch && k < count; ++k) Eject(origin, 9.0f, 10.0f);
    co_await Seconds(kStepSeconds);
  }
  co_await Seconds(1.0f);
  for (const Ref<GameObject>& coin : coins) StartRoutine(Scale(coin));
  co_await Seconds(2.0f);
  Destroy(GetGameObject());
}

Routine CoinsSpawner::Scale(Ref<GameObject> coin) {
  GameObject* body = coin.Get();
  if (!body) co_return;
  const glm::vec3 from = body->GetTransform().GetLocalScale();
  float t = 0;
  while (t < 1) {
    t = std::min(t + Time::DeltaTime(), 1.0f);
    if (GameObject* shrinking = coin.Get()) shrinking->GetTransform().SetLocalScale(from * (1 - t));
    co_await NextFrame();
  }
  Destroy(coin);
}

void CoinsSpawner::SpawnForUnlockingZone(UnlockingResource& slot, const glm::vec3& startPos, const glm::vec3& endPos) {
  StartRoutine(MoveToZone(Ref<UnlockingResource>(&slot), startPos, endPos, Config::Instance().coinIslandTime));
}

void CoinsSpawner::PlayGiveSound() {
  if (!Config::Instance().soundActive || giveSound.Get() || giveSoundTemplate.empty()) return;
  const Template& sound = giveSoundTemplate[static_cast<std::size_t>(Random::Range(0, static_cast<int>(giveSoundTemplate.size())))];
  GameObject* copy = Instantiate(sound, &UIManager::Instance().GetTransform());
  if (!copy) return;
  giveSound = copy;
  Destroy(*copy, 0.1f);
}

Routine CoinsSpawner::MoveToZone(Ref<UnlockingResource> slot, glm::vec3 startPos, glm::vec3 endPos, float duration) {
  GameObject* coin = Instantiate(coinTemplate, startPos, glm::quat(1, 0, 0, 0));
  Ref<GameObject> coinRef(coin);
  float t = 0;
  const float height = Random::Range(2.0f, 4.0f);
  PlayGiveSound();
  while (t < 1) {
    t += duration > 0 ? Time::DeltaTime() / duration : 1.0f;
    const float u = std::min(t, 1.0f);
    const float arc = height * (1 - 4 * (u - 0.5f) * (u - 0.5f));
    if (GameObject* flying = coinRef.Get()) {
      flying->GetTransform().SetPosition(startPos + (endPos - startPos) * math::Clamp01(t) + glm::vec3(0, arc, 0));
    }
    co_await NextFrame();
  }
  // Lands even when the player has left the zone meanwhile.
  UIManager& hud = UIManager::Instance();
  PlayerResource* counter = hud.GetPlayerResource();
  // A coin that finds the price already paid (or the zone gone) goes back to the player unspent.
  if (UnlockingResource* paid = slot.Get(); paid && counter && counter->SpendResource(*paid)) hud.GetCoins(-1, coinflow::kZones);
  PlayGiveSound();
  Destroy(coinRef);
}

}  // namespace critlets
