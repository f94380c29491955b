// The local ad network's adverts in the window: a full-screen panel with a countdown, a close button
// and a clickable advert, and the banner along the bottom edge. While a panel is up it takes the
// pointer and the keys, as a phone's advert would.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

struct ImDrawList;

namespace services {
class LocalAdNetwork;
}

namespace app {

class TextPainter;

class AdPanel {
 public:
  /// Where the parts of the panel go on a screen of `viewport` pixels.
  struct Layout {
    engine::Rect close;      // the close button, top right
    engine::Rect advert;     // the clickable advert
    engine::Rect countdown;  // the line under the advert
    engine::Rect banner;     // the banner strip along the bottom
  };
  [[nodiscard]] static Layout LayoutFor(glm::vec2 viewport);

  explicit AdPanel(TextPainter& painter) : text(painter) {}

  void SetNetwork(services::LocalAdNetwork* value) { network = value; }
  /// A full-screen advert is up.
  [[nodiscard]] bool IsShown() const;

  /// A press of the primary button at `pointer` (screen pixels): the close button closes the advert,
  /// the advert itself counts a click; elsewhere nothing happens. True when a panel took it.
  static bool Press(services::LocalAdNetwork& network, glm::vec2 viewport, glm::vec2 pointer);

  /// Draws the banner and the panel; `pressed` is a press of the primary button in this frame.
  void Draw(ImDrawList& list, glm::vec2 viewport, glm::vec2 pointer, bool pressed);

 private:
  TextPainter& text;                             // owned by the renderer
  services::LocalAdNetwork* network = nullptr;   // not owned; none: nothing to draw
};

}  // namespace app
