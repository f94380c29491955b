#include "app/desktop/FontBank.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>

namespace app {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr int kSmallest = 6;          // pixels
constexpr int kExactUpTo = 40;        // pixels: every whole size up to here is its own
constexpr float kLadderRatio = 1.06f; // above it, sizes go in steps of 6 %
constexpr int kLargest = 160;         // pixels; larger text scales this one up
constexpr std::size_t kMaxBaked = 24; // sizes kept in the atlas at once
constexpr double kRebuildGap = 0.5;   // seconds between two rebuilds in a window

// Latin-1, punctuation, currency and the few symbols interface text tends to use.
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0x2190, 0x2193, 0x25B2, 0x25C0,
                               0x2605, 0x2606, 0x2665, 0x2665, 0x2713, 0x2717, 0};

std::string FontFile(const char* name) {
  const std::string path = std::string(kFontFolder) + name;
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? path : std::string();
}

}  // namespace

bool FontBank::Init(std::string& error) {
  regularPath = FontFile("DejaVuSans.ttf");
  boldPath = FontFile("DejaVuSans-Bold.ttf");
  if (boldPath.empty()) boldPath = regularPath;
  Build();
  if (regularPath.empty()) {
    error = std::string("the DejaVu fonts are missing from ") + kFontFolder + " (install fonts-dejavu-core)";
    return false;
  }
  return true;
}

int FontBank::BakedSize(float pixelSize) {
  const int whole = static_cast<int>(std::lround(pixelSize));
  if (whole <= kExactUpTo) return std::max(whole, kSmallest);
  const float step = std::round(std::log(pixelSize / static_cast<float>(kExactUpTo)) / std::log(kLadderRatio));
  const auto size = static_cast<int>(std::lround(static_cast<float>(kExactUpTo) * std::pow(kLadderRatio, step)));
  return std::min(size, kLargest);
}

ImFont* FontBank::Get(float pixelSize, bool bold) {
  ++uses;
  if (regularPath.empty()) return overlay;
  const int size = BakedSize(pixelSize);
  ImFont* nearest = nullptr;
  int nearestDistance = 1 << 20;
  bool asked = false;
  for (Baked& entry : baked) {
    if (entry.bold != bold) continue;
    if (entry.size == size) {
      entry.lastUse = uses;
      asked = true;
      if (entry.font) return entry.font;
    }
    const int distance = std::abs(entry.size - size);
    if (entry.font && distance < nearestDistance) {
      nearest = entry.font;
      nearestDistance = distance;
    }
  }
  if (!asked) {
    baked.push_back(Baked{size, bold, nullptr, uses});
    dirty = true;
  }
  return nearest ? nearest : overlay;
}

ImFont* FontBank::Overlay() const { return overlay; }

bool FontBank::RebuildIfNeeded(double clock, bool now) {
  if (!dirty || (!now && clock - lastBuild < kRebuildGap)) return false;
  lastBuild = clock;
  Build();
  return true;
}

void FontBank::Build() {
  dirty = false;
  // Keep the sizes used most recently; a window resized many times would otherwise fill the atlas.
  if (baked.size() > kMaxBaked) {
    std::sort(baked.begin(), baked.end(), [](const Baked& a, const Baked& b) { return a.lastUse > b.lastUse; });
    baked.resize(kMaxBaked);
  }
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  atlas.TexDesiredWidth = 2048;
  ImFontConfig config;
  config.OversampleH = 1;  // drawn at the size it was baked at: no need for sub-pixel positions
  config.OversampleV = 1;
  config.PixelSnapH = true;
  if (regularPath.empty()) {
    overlay = atlas.AddFontDefault();
  } else {
    overlay = atlas.AddFontFromFileTTF(regularPath.c_str(), kOverlaySize, &config, kGlyphs);
    for (Baked& entry : baked) {
      const std::string& path = entry.bold ? boldPath : regularPath;
      entry.font = atlas.AddFontFromFileTTF(path.c_str(), static_cast<float>(entry.size), &config, kGlyphs);
    }
  }
  atlas.Build();
  ImGui::GetIO().FontDefault = overlay;
}

}  // namespace app
