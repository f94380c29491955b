// One drawn frame of the running game: the world, the interface and the developer overlay, through
// Dear ImGui's draw lists onto an SDL renderer.
#pragma once

#include <memory>
#include <string>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "app/desktop/AdPanel.h"
#include "app/desktop/DeveloperOverlay.h"
#include "app/desktop/FontBank.h"
#include "app/desktop/TextPainter.h"
#include "app/desktop/WidgetRenderer.h"
#include "app/desktop/WorldRenderer.h"

struct ImGuiContext;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace app {

class ImGuiRenderer;

class Renderer {
 public:
  /// Makes its own ImGui context; the SDL renderer must outlive it.
  explicit Renderer(SDL_Renderer* sdlRenderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Loads the fonts; false with the reason when they are missing (ImGui's own font stands in).
  bool Init(std::string& error);

  /// The overlay wants the mouse or the keys (it is shown and the pointer is over it, or it is typing).
  [[nodiscard]] bool OverlayTakesMouse() const;
  [[nodiscard]] bool OverlayTakesKeys() const;
  /// A full-screen advert is up: the game gets neither the pointer nor the keys.
  [[nodiscard]] bool AdTakesInput() const { return ads.IsShown(); }
  [[nodiscard]] AdPanel& Ads() { return ads; }
  [[nodiscard]] DeveloperOverlay& Overlay() { return overlay; }
  [[nodiscard]] WorldDrawOptions& WorldOptions() { return worldOptions; }
  /// The layout tools: their grid (debug lines) shows without the overlay.
  void SetEditing(bool value) { editing = value; }

  /// Mouse and typing for the overlay's windows; positions are converted with `windowScale`.
  void FeedOverlay(const SDL_Event& event, glm::vec2 windowScale);
  /// Draws the current state and leaves it in the SDL renderer (not presented).
  /// `frameSeconds` is the last frame's measured time; `clock` any running seconds (caret blink, font
  /// rebuilds). `exactFonts` bakes newly asked font sizes before every frame (screenshots).
  void Draw(engine::Engine& engine, float frameSeconds, bool paused, double clock, bool exactFonts = false);

 private:
  SDL_Renderer* sdl;                       // not owned
  ImGuiContext* context = nullptr;         // owned
  std::unique_ptr<ImGuiRenderer> backend;  // draws ImGui's lists
  FontBank fonts;                          // DejaVu at the sizes in use
  TextPainter text{fonts};                 // text layout for the world and the widgets
  WorldRenderer world{text};               // the Looks, far to near
  WidgetRenderer widgets{text};            // the canvases
  AdPanel ads{text};                       // the local network's adverts, over the game
  DeveloperOverlay overlay;                // F1
  WorldDrawOptions worldOptions;           // switched in the overlay
  bool editing = false;                    // the layout tools are open
};

}  // namespace app
