#pragma once
// Draws the 3D world, behind everything else: every enabled MeshRenderer on an active object,
// seen by every active Camera in rising depth. Work happens on the CPU: transform, cull back
// faces (a triangle's outward normal is (b - a) × (c - a), as MeshBuilder makes them), flat-shade
// with one directional light and ambient, clip at the near plane, sort far to near, then one
// scanline fill per camera.
#include "engine/base/Math.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLayer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;

class WorldLayer : public DrawLayer {
 public:
  struct Light {
    Vec3 direction{0.3f, -1.0f, 0.45f};  // the way the light travels
    float ambient = 0.5f;
    float diffuse = 0.6f;
  };
  Light light;

  int drawOrder() const override { return 0; }
  void Draw(Renderer& renderer) override;

  // Triangles the last Draw sent, over all cameras.
  size_t drawnTriangles() const { return drawnTriangles_; }

 private:
  struct SortedTriangle {
    uint32_t farFirst;  // the depth as a key that rises from far to near
    int firstVertex;
  };

  void DrawCamera(const Camera& camera, Renderer& renderer);
  void AddMesh(const MeshRenderer& meshRenderer, const Camera::Projection& projection, const Camera& camera,
               Vec3 toLight);
  void AddPolygon(const Vec3* polygon, int count, Color color, float depth,
                  const Camera::Projection& projection);

  // Buffers kept between frames, so a steady scene draws without allocating.
  std::vector<Camera*> cameras_;
  std::vector<Vec3> view_;  // one mesh's vertices in camera space
  std::vector<Vertex2D> vertices_;
  std::vector<SortedTriangle> triangles_;
  std::vector<SortedTriangle> sortScratch_;
  std::vector<int> indices_;
  size_t drawnTriangles_ = 0;
};

}  // namespace engine
