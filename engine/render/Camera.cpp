/*
 * Converts points between world, screen and viewport, and keeps the list of living cameras. Each
 * conversion builds a fresh Projection from the transform, the field of view and the display's
 * size, so nothing goes stale when these change. The clip planes play no part in it.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/LayoutValues.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
  // Built on first use, so it exists before the first camera adds itself, whatever the order of
  // static initialisation.
  static std::vector<Camera*> cameras;
  return cameras;
}

// Keeps points on the camera plane finite; they land far off screen, as they should.
float SafeDepth(float z) {
  constexpr float kEpsilon = 1e-6f;
  // The sign is kept: 0 becomes 0.000001 and a tiny negative depth becomes -0.000001.
  return std::fabs(z) < kEpsilon ? std::copysign(kEpsilon, z) : z;
}

}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
  std::erase(Registry(), this);
  // Otherwise main would dangle once its camera is gone.
  if (main == this) main = nullptr;
}

const std::vector<Camera*>& Camera::all() { return Registry(); }

int Camera::pixelWidth() const { return Engine::Current().display().width(); }

int Camera::pixelHeight() const { return Engine::Current().display().height(); }

Camera::Projection Camera::ProjectionFor(float width, float height) const {
  Projection p;
  p.position = transform().position();
  p.inverseRotation = transform().rotation().Inverse();
  // The tangent is 0 at 0 degrees and runs off towards 180, so both ends are kept out. At 90
  // degrees and height 1000 the focal length is 500.
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  p.focal = height * 0.5f / std::tan(fov * 0.5f * kDegToRad);
  p.centerX = width * 0.5f;
  p.centerY = height * 0.5f;
  p.width = width;
  p.height = height;
  return p;
}

Camera::Projection Camera::ScreenProjection() const {
  return ProjectionFor(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight()));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Projection p = ScreenProjection();
  Vec3 view = p.ToView(world);
  const float z = view.z;
  view.z = SafeDepth(z);
  const Vec2 s = p.ToScreen(view);
  // Returns the true depth, not the nudged one. A negative z means the point is behind the camera,
  // where x and y come out mirrored.
  return {s.x, s.y, z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), 1.0f - screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Projection p = ScreenProjection();
  // Undoes ToScreen. With focal 500 and a 2000x1000 picture, viewport (1, 0.5) at z 10 is 20 units
  // right and 0 up.
  const Vec3 view{(viewport.x * p.width - p.centerX) * viewport.z / p.focal,
                  (viewport.y * p.height - p.centerY) * viewport.z / p.focal, viewport.z};
  return p.position + p.inverseRotation.Inverse() * view;
}

void Camera::LoadFields(const LayoutFields& fields) {
  fieldOfView = fields.Float("fieldOfView", fieldOfView);
  nearClipPlane = fields.Float("near", nearClipPlane);
  farClipPlane = fields.Float("far", farClipPlane);
  depth = fields.Float("depth", depth);
  // The mask passes through int and back with its bits intact: all layers is -1 on the way.
  cullingMask = static_cast<uint32_t>(fields.Int("cullingMask", static_cast<int>(cullingMask)));
  const LayoutValues values(fields, gameObject());
  backgroundColor = values.ReadColor("backgroundColor", backgroundColor);
  clearFlags = values.ReadEnum(
      "clearFlags",
      {{"SolidColor", CameraClearFlags::SolidColor}, {"DepthOnly", CameraClearFlags::DepthOnly}}, clearFlags);
  // The last camera loaded with this set wins; false does not unset it.
  if (fields.Bool("main")) main = this;
}

}  // namespace engine
