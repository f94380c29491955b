// DejaVu Sans in Dear ImGui's font atlas, baked at the pixel sizes the interface asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImFont;

namespace app {

/// Text looks crisp only at the size it was rasterised at, and the interface's sizes follow the window.
/// So sizes are baked on first use, whole pixels up to 40 and steps of 6 % above: a frame that asks for
/// a new size draws with the nearest baked one and the atlas is rebuilt between frames (not more than
/// twice a second in a window, so a text whose scale is tweened does not stall the game).
/// Needs a current ImGui context.
class FontBank {
 public:
  static constexpr float kOverlaySize = 15;   // pixels, the developer overlay's font

  /// Bakes the overlay font. False with the reason when the DejaVu files are missing: ImGui's own
  /// font then stands in at every size.
  bool Init(std::string& error);

  /// The font to draw `pixelSize` with, and the scale it is drawn at is then pixelSize / font size.
  [[nodiscard]] ImFont* Get(float pixelSize, bool bold);
  [[nodiscard]] ImFont* Overlay() const;
  /// Rebuilds the atlas when new sizes were asked for and `clock` (seconds) is at least half a second
  /// past the last rebuild (always with `now`); true when it did (the texture must be uploaded).
  bool RebuildIfNeeded(double clock, bool now);

 private:
  struct Baked {
    int size = 0;            // pixels
    bool bold = false;       // DejaVu Sans Bold
    ImFont* font = nullptr;  // owned by the atlas; replaced at each rebuild
    uint64_t lastUse = 0;    // Get calls counter when last used
  };

  /// The size a requested size is baked at.
  [[nodiscard]] static int BakedSize(float pixelSize);
  void Build();

  std::string regularPath;        // DejaVuSans.ttf; empty when missing
  std::string boldPath;           // DejaVuSans-Bold.ttf
  std::vector<Baked> baked;       // in the atlas now, or asked for (font null)
  ImFont* overlay = nullptr;      // the overlay's font, and the stand-in while sizes bake
  bool dirty = false;             // a size was asked for that the atlas lacks
  double lastBuild = -1e9;        // clock of the last rebuild, seconds
  uint64_t uses = 0;              // Get calls so far
};

}  // namespace app
