// Draws Dear ImGui's draw lists with an SDL renderer (SDL_RenderGeometry works on every SDL renderer,
// the software one included, so screenshots need no GPU).
#pragma once

struct ImDrawData;
struct SDL_Renderer;
struct SDL_Texture;

namespace app {

class ImGuiRenderer {
 public:
  /// Needs a current ImGui context; sets the backend flags it honours.
  explicit ImGuiRenderer(SDL_Renderer* renderer);
  ~ImGuiRenderer();
  ImGuiRenderer(const ImGuiRenderer&) = delete;
  ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

  /// Uploads the font atlas (after every rebuild); the atlas keeps the texture as its id.
  bool UploadFonts();
  void Render(const ImDrawData& data);

 private:
  SDL_Renderer* renderer;                // not owned
  SDL_Texture* fontTexture = nullptr;    // owned
};

}  // namespace app
