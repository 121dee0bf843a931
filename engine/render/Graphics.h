#pragma once
// The frame's drawing: owns the renderer and, as a frame system, clears the picture, draws every
// registered layer in draw order (3D world, widgets, overlays) and presents it.
#include "engine/base/Color.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class DrawLayer;

class Graphics : public FrameSystem {
 public:
  explicit Graphics(std::unique_ptr<Renderer> renderer);

  Renderer& renderer() { return *renderer_; }
  int width() const { return renderer_->width(); }  // pixels
  int height() const { return renderer_->height(); }

  // Layers are not owned. Equal orders draw in the order they were added.
  void AddLayer(DrawLayer* layer);
  void RemoveLayer(DrawLayer* layer);

  // What shows where no layer draws.
  Color background{0, 0, 0, 1};

  void Draw() override;
  // Wall-clock milliseconds the last Draw took, the present included.
  double lastDrawMilliseconds() const { return lastDrawMs_; }
  // Saves the last frame as a PNG. A window's picture is gone once presented, so there the
  // layers draw it again (without presenting); offscreen the last frame is still in place.
  bool Screenshot(const std::string& path);

 private:
  void DrawLayers();

  std::unique_ptr<Renderer> renderer_;
  std::vector<DrawLayer*> layers_;
  double lastDrawMs_ = 0;
};

}  // namespace engine
