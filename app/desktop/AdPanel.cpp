/*
 * Lays out, draws and handles presses for the local ad network's adverts. Drawing and hit testing
 * take their rectangles from the same layout function, so what is seen is what can be pressed. The
 * advert's state lives in the network: a press calls into it, and each Draw() reads it afresh.
 * Within a frame the press comes first, then the banner, then the full-screen panel over it.
 */
#include "app/desktop/AdPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/desktop/Paint.h"
#include "app/desktop/TextPainter.h"
#include "engine/math/Color.h"
#include "services/ads/LocalAdNetwork.h"

namespace app {

namespace {

using services::LocalAdNetwork;

constexpr glm::vec2 kDesignSize{540.0f, 960.0f};  // the panel is laid out for this screen, then scaled
constexpr engine::Color kBackdrop = engine::Color::FromBytes(16, 20, 26, 245);
constexpr engine::Color kRewardedCard = engine::Color::FromBytes(108, 75, 216);
constexpr engine::Color kInterstitialCard = engine::Color::FromBytes(31, 158, 137);
constexpr engine::Color kMuted = engine::Color::FromBytes(170, 178, 190);
constexpr engine::Color kCloseFill = engine::Color::FromBytes(255, 255, 255, 40);

ImVec2 Im(glm::vec2 v) { return ImVec2(v.x, v.y); }

// The smaller ratio wins, so the scaled design fits both ways: 1080x1200 gives min(2, 1.25) =
// 1.25.
float Scale(glm::vec2 viewport) { return std::min(viewport.x / kDesignSize.x, viewport.y / kDesignSize.y); }

}  // namespace

AdPanel::Layout AdPanel::LayoutFor(glm::vec2 viewport) {
  // Margins, the button and the line heights follow the scale, while widths and the advert's
  // height follow the viewport itself. At 540x960 the scale is 1: the close button is at x 480,
  // the advert runs from y 88 to 683.2, the countdown starts at 703.2 and the banner at 904.
  const float s = Scale(viewport);
  const float margin = 24 * s;
  const float closeSize = 44 * s;
  Layout layout;
  layout.close = {viewport.x - 16 * s - closeSize, 16 * s, closeSize, closeSize};
  layout.advert = {margin, 88 * s, viewport.x - 2 * margin, viewport.y * 0.62f};
  layout.countdown = {margin, layout.advert.y + layout.advert.height + 20 * s, viewport.x - 2 * margin, 48 * s};
  const float bannerHeight = 56 * s;
  layout.banner = {0, viewport.y - bannerHeight, viewport.x, bannerHeight};
  return layout;
}

bool AdPanel::IsShown() const { return network && network->Showing(); }

bool AdPanel::Press(LocalAdNetwork& network, glm::vec2 viewport, glm::vec2 pointer) {
  // With no full-screen advert the press is left to the caller, even when it lands on the banner.
  if (!network.Showing()) return false;
  const Layout layout = LayoutFor(viewport);
  // The two areas cannot overlap: the button ends at 60 scaled pixels from the top and the advert
  // begins at 88.
  if (layout.close.Contains(pointer)) {
    network.Close();
  } else if (layout.advert.Contains(pointer)) {
    network.Click();
  }
  return true;  // nothing under a full-screen advert can be touched
}

void AdPanel::Draw(ImDrawList& list, glm::vec2 viewport, glm::vec2 pointer, bool pressed) {
  if (!network) return;
  // Handled before anything is drawn, so the picture shows the state after the press. The result
  // is not needed here.
  if (pressed) Press(*network, viewport, pointer);
  const Layout layout = LayoutFor(viewport);
  const float s = Scale(viewport);

  // The banner does not depend on a full-screen advert; when both are up, the backdrop below is
  // painted over it.
  if (network->IsBannerShown()) {
    const engine::Rect& b = layout.banner;
    list.AddRectFilled(Im(b.Min()), Im(b.Max()), ToImColor(network->BannerColor()));
    list.AddLine(Im(b.Min()), ImVec2(b.x + b.width, b.y), ToImColor(kMuted, 0.5f), 1);
    TextStyle style;
    style.pixelSize = 15 * s;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.color = ToImColor(kMuted);
    text.DrawInRect(list, "Banner advert", b, style);
  }

  // Fetched after the press, so no pointer to the shown advert is held across Close().
  const LocalAdNetwork::ShownAd* ad = network->Showing();
  if (!ad) return;
  const bool rewarded = ad->format == LocalAdNetwork::Format::Rewarded;
  list.AddRectFilled(ImVec2(0, 0), Im(viewport), ToImColor(kBackdrop));

  TextStyle header;
  header.pixelSize = 18 * s;
  header.bold = true;
  header.alignment = engine::TextAnchor::MiddleLeft;
  header.color = ToImColor(kMuted);
  // Sharing the close button's top and height keeps the heading level with the button.
  text.DrawInRect(list, rewarded ? "Rewarded advert" : "Advert", {24 * s, layout.close.y, viewport.x * 0.6f, layout.close.height},
                  header);

  // The close button: a round button with a cross, there from the start.
  const engine::Rect& c = layout.close;
  const bool overClose = c.Contains(pointer);
  list.AddCircleFilled(Im(c.Center()), c.width * 0.5f, ToImColor(kCloseFill, overClose ? 2.0f : 1.0f));
  // Each arm reaches a fifth of the width from the centre: 8.8 pixels on a 44-pixel button, well
  // inside the circle.
  const float arm = c.width * 0.2f;
  const glm::vec2 mid = c.Center();
  list.AddLine(ImVec2(mid.x - arm, mid.y - arm), ImVec2(mid.x + arm, mid.y + arm), IM_COL32_WHITE, 3 * s);
  list.AddLine(ImVec2(mid.x - arm, mid.y + arm), ImVec2(mid.x + arm, mid.y - arm), IM_COL32_WHITE, 3 * s);

  // The advert: a card to tap, with the share watched along its foot.
  const engine::Rect& a = layout.advert;
  const engine::Color card = rewarded ? kRewardedCard : kInterstitialCard;
  const float rounding = 18 * s;
  list.AddRectFilled(Im(a.Min()), Im(a.Max()), ToImColor(card), rounding);
  if (a.Contains(pointer)) list.AddRect(Im(a.Min()), Im(a.Max()), IM_COL32_WHITE, rounding, 0, 2 * s);
  TextStyle title;
  title.pixelSize = 30 * s;
  title.bold = true;
  title.alignment = engine::TextAnchor::MiddleCenter;
  // The title starts 30% down the card and is 60 scaled pixels high; the hint starts at 64,
  // leaving a gap of 4.
  text.DrawInRect(list, "Local test advert", {a.x, a.y + a.height * 0.30f, a.width, 60 * s}, title);
  TextStyle hint;
  hint.pixelSize = 17 * s;
  hint.alignment = engine::TextAnchor::MiddleCenter;
  hint.color = ToImColor(engine::kWhite, 0.85f);
  text.DrawInRect(list, "Tap to visit the advertiser", {a.x, a.y + a.height * 0.30f + 64 * s, a.width, 40 * s}, hint);
  // An advert without length counts as fully watched, which also avoids dividing by zero.
  // Otherwise 7.5 of 30 seconds gives 0.25, and the clamp keeps the bar within its track.
  const float watched = ad->length > 0 ? static_cast<float>(std::clamp(ad->elapsed / ad->length, 0.0, 1.0)) : 1.0f;
  const float barHeight = 8 * s;
  // The bar is inset by the corner radius at both sides and at the foot, which keeps it clear of
  // the rounded corners. At scale 1 on a 540-pixel screen it is 492 - 36 = 456 wide, so a quarter
  // watched fills 114.
  const glm::vec2 barMin{a.x + rounding, a.y + a.height - rounding - barHeight};
  const float barWidth = a.width - 2 * rounding;
  list.AddRectFilled(Im(barMin), ImVec2(barMin.x + barWidth, barMin.y + barHeight), ToImColor(engine::kBlack, 0.25f),
                     barHeight * 0.5f);
  list.AddRectFilled(Im(barMin), ImVec2(barMin.x + barWidth * watched, barMin.y + barHeight), IM_COL32_WHITE,
                     barHeight * 0.5f);

  // Rounded up, so 4.2 seconds left reads as 5 and the count does not reach 0 while time remains.
  const int seconds = static_cast<int>(std::ceil(ad->Remaining()));
  std::string line;
  if (rewarded) {
    // The wording follows the network's paid flag, not the clock, so it promises the reward as
    // earned once it has been paid.
    line = ad->rewardPaid ? "Reward earned: close the advert to play on"
                          : "Reward in " + std::to_string(seconds) + " s (closing now gives nothing)";
  } else {
    line = seconds > 0 ? "Advert ends in " + std::to_string(seconds) + " s" : "Close the advert to play on";
  }
  TextStyle countdown;
  countdown.pixelSize = 18 * s;
  countdown.alignment = engine::TextAnchor::MiddleCenter;
  countdown.color = ToImColor(engine::kWhite);
  text.DrawInRect(list, line, layout.countdown, countdown);
}

}  // namespace app
