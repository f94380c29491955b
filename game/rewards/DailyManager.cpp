/*
 * Counts down to the next daily gift, pays it and paints the week. `giftTime` is the live wait;
 * LastTime stores it with the clock, and GetLastTime replaces it with the stored value less the
 * time passed, then refreshes the buttons and marks. A wait changed only in memory is therefore
 * lost at the next GetLastTime unless LastTime ran first.
 */
#include "game/rewards/DailyManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RealTime.h"
#include "game/core/ShopConfig.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/CountdownText.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
// An index outside the list gives an empty value (no coins, no image, no sprite), so content lists
// shorter than the week are never read past their end.
template <class T>
T Entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : T{};
}
}  // namespace

void DailyManager::Declare(Fields<DailyManager>& f) {
  f.Add("notification", &DailyManager::notification);
  f.Add("claimButton", &DailyManager::claimButton);
  f.Add("timerButton", &DailyManager::timerButton);
  f.Add("timerText", &DailyManager::timerText);
  f.Add("shopConfig", &DailyManager::shopConfig);
  f.Add("points", &DailyManager::points);
  f.Add("pointIcons", &DailyManager::pointIcons);
  f.Add("critletID", &DailyManager::critletID);
  f.Add("critlet", &DailyManager::critlet);
  f.Handler("Claim", &DailyManager::Claim);
}

void DailyManager::OnEnable() { GetLastTime(); }

// The early return means CheckTime runs here only in the frame the wait reaches zero. The wait is
// clamped first, so the countdown ends on zero and not below it.
void DailyManager::Update() {
  if (giftTime <= 0) return;
  giftTime -= Time::DeltaTime();
  if (giftTime <= 0) giftTime = 0;
  TimerText();
  if (giftTime <= 0) CheckTime();
}

void DailyManager::OnApplicationPause(bool paused) {
  if (paused) {
    LastTime();
  } else {
    GetLastTime();
  }
}

void DailyManager::OnApplicationQuit() { LastTime(); }

// The remainder is taken twice because it keeps the sign in C++: -1 gives -1, then 6, and 9 gives
// 2.
int DailyManager::Day() {
  // A stored day outside the week (a damaged store) counts round the week.
  return ((SettingsStore::Current().GetInt(keys::kGift) % kDays) + kDays) % kDays;
}

bool DailyManager::CritletOwned() const { return SettingsStore::Current().GetInt(keys::CritletOpen(critletID)) != 0; }

void DailyManager::Show() { GetLastTime(); }
void DailyManager::Hide() { LastTime(); }

void DailyManager::LastTime() {
  // Clamped as a double, since a float cannot hold the largest int exactly and would round it up
  // past the range of the cast. The fraction is dropped: 59.9 is stored as 59.
  const double wait = std::clamp(static_cast<double>(giftTime), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
  SettingsStore::Current().SetInt(keys::kGiftTime, static_cast<int>(wait));
  RealTime::StoreLastTime();
}

void DailyManager::GetLastTime() {
  giftTime = static_cast<float>(SettingsStore::Current().GetInt(keys::kGiftTime));
  // A damaged store may hold any number: no wait is longer than the longest the content sets.
  if (const ShopConfig* config = shopConfig.Get(); config && !config->dailyCooldown.empty()) {
    // The cooldowns are in hours: a longest entry of 12 caps the wait at 43200 seconds.
    const float longest = *std::max_element(config->dailyCooldown.begin(), config->dailyCooldown.end()) *
                          static_cast<float>(kSecondsPerHour);
    giftTime = std::min(giftTime, longest);
  }
  // Nothing stored yet: no time has passed. A clock set back lengthens the wait, one set forward
  // shortens it; only zero bounds it.
  const int64_t elapsed = RealTime::SecondsSinceLastTime().value_or(0);
  // Subtracted as doubles because a float loses whole seconds in large numbers. A stored 3600 with
  // 600 seconds passed leaves 3000; with 5000 passed it falls to -1400 and becomes 0.
  giftTime = static_cast<float>(static_cast<double>(giftTime) - static_cast<double>(elapsed));
  if (giftTime <= 0) giftTime = 0;
  TimerText();
  CheckTime();
}

void DailyManager::CheckTime() {
  const bool ready = giftTime <= 0;
  SetShown(timerButton, !ready);
  SetShown(claimButton, ready);
  SetShown(notification, ready);
  Points();
}

void DailyManager::TimerText() {
  if (Text* label = timerText.Get()) label->SetText(CountdownText::HoursMinutesSeconds(giftTime));
}

// Leaves the mark's picture alone if either the image or the sprite is missing.
void DailyManager::SetMark(int day, Mark mark) {
  Image* image = Entry(points, day).Get();
  const SpriteId sprite = Entry(pointIcons, static_cast<int>(mark));
  if (image && sprite.IsSet()) image->SetSprite(sprite);
}

// The last day's coin mark and its Critlet pictures take turns: the pictures show until the
// species is owned, the mark from then on.
void DailyManager::Points() {
  const bool owned = CritletOwned();
  if (const Image* last = points.empty() ? nullptr : points.back().Get()) {
    SetShown(Ref<GameObject>(&last->GetGameObject()), owned);
  }
  for (const Ref<GameObject>& picture : critlet) SetShown(picture, !owned);
  // With day 2 next, marks 0 and 1 are claimed, 3 to 6 lie ahead, and 2 is ready only once the
  // wait is over.
  const int day = Day();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i < day) {
      SetMark(i, Claimed);
    } else if (i > day) {
      SetMark(i, Ahead);
    } else {
      SetMark(i, giftTime <= 0 ? Ready : Ahead);
    }
  }
}

void DailyManager::Claim() {
  if (giftTime > 0) return;  // the button is hidden while waiting; a stray press claims nothing
  // Ownership and day are read before anything is written, so the whole claim works from the state
  // the player saw.
  const bool owned = CritletOwned();
  const int day = Day();
  const ShopConfig* config = shopConfig.Get();
  SetMark(day, Claimed);
  // The wait comes from the day just claimed: an entry of 8 hours gives 28800 seconds.
  giftTime = config ? Entry(config->dailyCooldown, day) * static_cast<float>(kSecondsPerHour) : 0;
  SettingsStore& settings = SettingsStore::Current();
  // Every day pays coins except the last one while its Critlet is not owned. The day then moves
  // on, and after day 6 comes 0 again.
  if (owned || day != kDays - 1) {
    UIManager::Instance().GetCoins(config ? Entry(config->dailyGifts, day) : 0, coinflow::kDailyGifts);
    settings.SetInt(keys::kGift, (day + 1) % kDays);
    LastTime();
    GetLastTime();
    return;
  }
  // Day 7 with the Critlet not yet owned: the Critlet is the gift, through the shop's award queue.
  settings.SetInt(keys::kGift, 0);
  // Stored before it is read back; the other way round, GetLastTime would replace the new wait
  // with the old one.
  LastTime();
  GetLastTime();
  if (ShopManager* shop = UIManager::Instance().shopManager.Get()) shop->BuyCritlet(critletID);
}

}  // namespace critlets
