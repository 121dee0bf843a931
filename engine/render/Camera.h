#pragma once
// A perspective camera on a scene object: it looks along the object's forward (+z) axis, with
// y up. Screen points are pixels from the top left (as the pointer's), with z the distance in
// front of the camera; viewport points run 0..1 from the bottom left, with the same z.
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // cameras draw in rising depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color::FromRgb(0x314D79);
  uint32_t cullingMask = ~0u;  // bit n draws objects of layer n

  // The camera the game treats as its main one; null until set (layout field "main").
  static inline Camera* main = nullptr;
  // Every camera that exists, in creation order.
  static const std::vector<Camera*>& all();

  // The screen is the display's.
  int pixelWidth() const;
  int pixelHeight() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // The world point at viewport (x, y), z units in front of the camera.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;

  // World to pixels for a picture of the given size; what the projections and the 3D pass share.
  struct Projection {
    Vec3 position;
    Quat inverseRotation;
    float focal = 1;  // pixels per unit at distance 1
    float centerX = 0, centerY = 0;
    float width = 0, height = 0;

    // Camera space: x right, y up, z forward.
    Vec3 ToView(Vec3 world) const { return inverseRotation * (world - position); }
    // Pixels from the top left, for view.z > 0.
    Vec2 ToScreen(Vec3 view) const {
      const float s = focal / view.z;
      return {centerX + view.x * s, centerY - view.y * s};
    }
  };
  Projection ProjectionFor(float width, float height) const;

  void LoadFields(const LayoutFields& fields) override;

 private:
  Projection ScreenProjection() const;
};

}  // namespace engine
