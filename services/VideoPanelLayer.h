#pragma once
// Draws the stand-in video panel over the game: bouncing shapes, the seconds left in big
// figures, a progress bar and the close button.
#include "engine/render/DrawLayer.h"

class VideoPanel;

class VideoPanelLayer : public engine::DrawLayer {
 public:
  explicit VideoPanelLayer(const VideoPanel& panel) : panel_(panel) {}

  // Above the game's widgets, below the debug overlays.
  int drawOrder() const override { return 900; }
  void Draw(engine::Renderer& renderer) override;
  // A showing video fills the screen with its opaque background.
  bool coversPicture() const override;

 private:
  const VideoPanel& panel_;
};
