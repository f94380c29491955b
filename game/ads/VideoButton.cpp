/*
 * Keeps a button in step with the ad client by polling: Refresh runs on enable and on each Update,
 * reads the video state once and sets the button, its colour and the reason line from it.
 */
#include "game/ads/VideoButton.h"

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"

namespace critlets {

void VideoButton::Declare(Fields<VideoButton>& f) {
  f.Add("button", &VideoButton::button);
  f.Add("look", &VideoButton::look);
  f.Add("reason", &VideoButton::reason);
  f.Add("unavailableColor", &VideoButton::unavailableColor);
}

// Refreshed as it shows, so a screen that opens never shows a stale state for a frame.
void VideoButton::OnEnable() { Refresh(); }
void VideoButton::Update() { Refresh(); }

const char* VideoButton::Reason(Mediax::VideoState state) {
  switch (state) {
    case Mediax::VideoState::Ready: return "";
    case Mediax::VideoState::Offline: return "No internet connection";
    case Mediax::VideoState::Loading: return "Loading a video...";
    case Mediax::VideoState::NoFill: return "No video right now";
  }
  return "";
}

void VideoButton::Resolve() {
  if (resolved) return;
  resolved = true;
  if (!button.Get()) button = GetComponent<Button>();
  if (!look.Get()) look = GetComponent<Image>();
  // Read once, before Refresh first paints the graphic; a later read could take the grey for the
  // button's own colour.
  if (const Graphic* graphic = look.Get()) readyColor = graphic->color;
}

void VideoButton::Refresh() {
  Resolve();
  const Mediax::VideoState state = AdsManager::Instance().VideoState();
  available = state == Mediax::VideoState::Ready;
  if (Button* control = button.Get()) control->SetInteractable(available);
  if (Graphic* graphic = look.Get()) graphic->SetColor(available ? readyColor : unavailableColor);
  if (Text* line = reason.Get()) {
    line->SetText(Reason(state));
    // The line should be active exactly when no video is available, so equal values mean it is in
    // the wrong state; SetActive is skipped on frames without a change.
    if (line->GetGameObject().ActiveSelf() == available) line->GetGameObject().SetActive(!available);
  }
}

}  // namespace critlets
