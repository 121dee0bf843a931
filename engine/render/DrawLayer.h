#pragma once
// Something drawn every frame in a fixed order: the 3D world, the widget tree, debug overlays.
namespace engine {

class Renderer;

class DrawLayer {
 public:
  virtual ~DrawLayer() = default;
  // Lower orders draw first (further back).
  virtual int drawOrder() const = 0;
  virtual void Draw(Renderer& renderer) = 0;
  // True while what it draws hides the whole picture (opaque, edge to edge): the layers under
  // it are not drawn then, since nothing of them would show.
  virtual bool coversPicture() const { return false; }
};

}  // namespace engine
