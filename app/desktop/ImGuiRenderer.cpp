/*
 * Hands Dear ImGui's finished draw lists to SDL as raw triangles, one call for each visible draw
 * command. UploadFonts must have made the atlas texture before Render draws text, because the
 * commands carry that texture as their id. The SDL renderer has to outlive this object, whose
 * destructor frees a texture made from it.
 */
#include "app/desktop/ImGuiRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <imgui.h>

#include "engine/core/Log.h"

namespace app {

ImGuiRenderer::ImGuiRenderer(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer) {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "critlets_sdl_geometry";
  // Large meshes (a busy world) use 16-bit indices with vertex offsets.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiRenderer::~ImGuiRenderer() {
  if (fontTexture) SDL_DestroyTexture(fontTexture);
  // The ImGui context may already be gone at shutdown; while it lives, its atlas must not keep the
  // id of the destroyed texture.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

bool ImGuiRenderer::UploadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // The atlas owns these pixels and builds them first if needed, so they are not freed here.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (fontTexture) SDL_DestroyTexture(fontTexture);
  fontTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!fontTexture) {
    engine::Log::Error("DESKTOP", std::string("[ImGuiRenderer] the font texture cannot be made: ") + SDL_GetError());
    io.Fonts->SetTexID(nullptr);
    return false;
  }
  // The pitch is in bytes, four for each pixel: a row of a 512-pixel atlas takes 2048.
  SDL_UpdateTexture(fontTexture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(fontTexture, SDL_BLENDMODE_BLEND);
  // Glyphs are drawn at the size they were baked at; nearest keeps them sharp.
  SDL_SetTextureScaleMode(fontTexture, SDL_ScaleModeNearest);
  io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture));
  return true;
}

void ImGuiRenderer::Render(const ImDrawData& data) {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const ImVec2 origin = data.DisplayPos;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // The reset marker is a special value and not a function, so it must never be called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      const float x0 = std::max(cmd.ClipRect.x - origin.x, 0.0f);
      const float y0 = std::max(cmd.ClipRect.y - origin.y, 0.0f);
      const float x1 = std::min(cmd.ClipRect.z - origin.x, static_cast<float>(outputWidth));
      const float y1 = std::min(cmd.ClipRect.w - origin.y, static_cast<float>(outputHeight));
      if (x1 <= x0 || y1 <= y0) continue;
      // Rounded outward so that partly covered pixels stay: 10.4 to 20.2 becomes a start of 10 and
      // a width of 11.
      const SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                          static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
      SDL_RenderSetClipRect(renderer, &clip);
      // Indices count from the command's vertex offset, so the vertex count passed below is what
      // remains after it.
      const ImDrawVert* first = vertices + cmd.VtxOffset;
      const auto* bytes = reinterpret_cast<const char*>(first);
      // ImDrawVert's colour is RGBA in memory, as SDL_Color.
      SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(bytes + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
                            reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
                            list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // Without this the last command's clip would also cut whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace app
