#pragma once
// The engine's immediate-mode GUI pass for debug overlays (Dear ImGui): feeds it the pointer
// and keyboard, opens a GUI frame for the components' OnGUI hooks, and draws what they built
// through the renderer one frame later. Dear ImGui and SDL stay inside the .cpp.
#include "engine/render/DrawLayer.h"

#include <memory>
#include <string>

namespace engine {

class ImGuiLayer : public DrawLayer {
 public:
  // Debian's Noto CJK collection; the overlays have Chinese captions.
  static constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

  // Loads the font with the Chinese glyph ranges plus every character of `extraGlyphs`. There
  // is one GUI context per process, so one layer at a time.
  explicit ImGuiLayer(std::string fontPath = kCjkFont, float fontPixels = 25.0f,
                      std::string extraGlyphs = {});
  ~ImGuiLayer() override;
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // True from one draw of the layer to the next: OnGUI code may build GUI then.
  static bool FrameOpen();
  static ImGuiLayer* Current();

  // On top of everything.
  int drawOrder() const override { return 1000; }
  // Draws the GUI built since the last draw, then opens the next GUI frame.
  void Draw(Renderer& renderer) override;
  // Keyboard, text and wheel for the overlays' text fields: an SDL_Event* from the window loop.
  void ProcessEvent(const void* sdlEvent);
  // True while the pointer is over an overlay: the game should ignore it.
  bool capturesInput() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
